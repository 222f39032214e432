// The file dialogs: the filters each kind of dialog offers, what a host
// hands its runner, the portal's answers turned into paths, and the
// argument vectors of the dialog programs.
#include "app/src/app/file_dialogs/fallback_dialog.hpp"
#include "app/src/app/file_dialogs/file_dialog_host.hpp"
#include "app/src/app/file_dialogs/portal_dialog.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace quorvane::app::app::file_dialogs {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// A host whose runner records the request and answers with `answer`.
struct RecordingHost {
    std::vector<DialogRequest> requests{};
    std::vector<fs::path> answer{};
    FileDialogHost host() {
        return FileDialogHost{
            .window_handle = std::string("x11:0x3c00007"), .runner = [this](const DialogRequest& request) {
                requests.push_back(request);
                return answer;
            }};
    }
};

struct FilterCase {
    const char* operation;
    std::function<void(const FileDialogHost&)> call;
    DialogKind kind;
    std::vector<FileFilter> filters;
};

TEST(FileDialogFilters, EachOperationShowsItsKindAndItsFiltersInOrder) {
    const Strings office{"docx", "doc", "rtf", "odt", "xlsx", "xls", "ods", "csv", "pptx", "ppt", "odp"};
    const Strings images{"png", "jpg", "jpeg", "jpe", "jfif", "tif", "tiff", "bmp", "dib", "gif", "webp"};
    const Strings text{"md", "markdown", "txt", "text", "html", "htm", "xhtml"};
    const auto concat = [](std::initializer_list<Strings> lists) {
        Strings out;
        for (const Strings& list : lists) {
            out.insert(out.end(), list.begin(), list.end());
        }
        return out;
    };
    const Strings pdf{"pdf"};
    const std::vector<FileFilter> documents{
        {"PDF, Word, Excel, PowerPoint, OpenDocument", concat({pdf, office})},
        {"PDF", pdf},
        {"Word, Excel, PowerPoint, OpenDocument, RTF, CSV", office}};
    const std::optional<fs::path> folder = fs::path("/srv/docs");
    const std::vector<FilterCase> cases{
        {"pick_document", [](auto& h) { pick_document(h, "t"); }, DialogKind::One, documents},
        {"pick_document_from", [&](auto& h) { pick_document_from(h, "t", folder); }, DialogKind::One, documents},
        {"save_pdf", [&](auto& h) { save_pdf(h, "t", folder, "a.pdf"); }, DialogKind::Save, {{"PDF", pdf}}},
        {"pick_folder", [&](auto& h) { pick_folder(h, "t", folder); }, DialogKind::Folder, {}},
        {"pick_png_or_jpeg", [](auto& h) { pick_png_or_jpeg(h, "t"); }, DialogKind::One,
         {{"PNG, JPEG", {"png", "jpg", "jpeg"}}}},
        {"pick_certificate", [](auto& h) { pick_certificate(h, "t"); }, DialogKind::One,
         {{"PKCS#12 (.p12, .pfx)", {"p12", "pfx"}}}},
        {"pick_form_data", [&](auto& h) { pick_form_data(h, "t", folder); }, DialogKind::One,
         {{"FDF, XFDF, JSON, CSV", {"fdf", "xfdf", "json", "csv"}}}},
        {"save_form_data", [&](auto& h) { save_form_data(h, "t", folder, "d"); }, DialogKind::Save,
         {{"FDF", {"fdf"}}, {"XFDF", {"xfdf"}}, {"JSON", {"json"}}, {"CSV", {"csv"}}}},
        {"pick_pdfs", [&](auto& h) { pick_pdfs(h, "t", folder); }, DialogKind::Several, {{"PDF", pdf}}},
        {"pick_combine_sources", [&](auto& h) { pick_combine_sources(h, "t", folder); }, DialogKind::Several,
         {{"PDF, PNG, JPEG, TIFF, BMP, GIF, WebP, Word, Excel, PowerPoint, OpenDocument",
           concat({pdf, images, office})}}},
        {"pick_convert_sources", [&](auto& h) { pick_convert_sources(h, "t", folder); }, DialogKind::Several,
         {{"PDF, Word, Excel, PowerPoint, OpenDocument, Markdown, HTML, TXT, PNG, JPEG, TIFF, BMP, GIF, WebP",
           concat({pdf, office, text, images})}}},
        {"pick_any_file", [](auto& h) { pick_any_file(h, "t"); }, DialogKind::One, {}},
        {"save_spreadsheet", [&](auto& h) { save_spreadsheet(h, "t", folder, "m"); }, DialogKind::Save,
         {{"Excel", {"xlsx"}}, {"CSV", {"csv"}}}},
        {"pick_image", [](auto& h) { pick_image(h, "t"); }, DialogKind::One,
         {{"PNG, JPEG, WebP, GIF, TIFF, BMP", images}}},
        {"save_image", [&](auto& h) { save_image(h, "t", folder, "scan.Png"); }, DialogKind::Save,
         {{"PNG", {"Png"}}}},
        {"pick_stamp_source", [](auto& h) { pick_stamp_source(h, "t"); }, DialogKind::One,
         {{"PNG, JPEG, PDF", {"png", "jpg", "jpeg", "pdf"}}}},
        {"pick_stamps_file", [](auto& h) { pick_stamps_file(h, "t"); }, DialogKind::One,
         {{"quorvane-stamps", {"quorvane-stamps"}}}},
        {"save_stamps_file", [](auto& h) { save_stamps_file(h, "t", "s"); }, DialogKind::Save,
         {{"quorvane-stamps", {"quorvane-stamps"}}}},
        {"pick_files", [&](auto& h) { pick_files(h, "t", folder); }, DialogKind::Several, {}},
        {"save_file", [&](auto& h) { save_file(h, "t", folder, "a.bin"); }, DialogKind::Save, {}},
    };
    for (const FilterCase& c : cases) {
        RecordingHost recording;
        c.call(recording.host());
        ASSERT_EQ(recording.requests.size(), 1u) << c.operation;
        const DialogRequest& request = recording.requests.front();
        EXPECT_EQ(request.kind, c.kind) << c.operation;
        EXPECT_EQ(request.filters, c.filters) << c.operation;
        EXPECT_EQ(request.title, "t") << c.operation;
        EXPECT_EQ(request.parent, std::optional<std::string>("x11:0x3c00007")) << c.operation;
    }
    EXPECT_EQ(documents.front().extensions.size(), 12u);
    EXPECT_EQ(cases[9].filters.front().extensions.size(), 23u);
    EXPECT_EQ(cases[10].filters.front().extensions.size(), 30u);
}

TEST(FileDialogFilters, SaveImageNamesItsFilterAfterTheSuggestedExtension) {
    const std::vector<std::pair<std::string, FileFilter>> cases{
        {"photo.tar.gz", {"GZ", {"gz"}}},
        {"scan.Png", {"PNG", {"Png"}}},
        {"README", {"PNG", {"png"}}},
        {".profile", {"PNG", {"png"}}},
        {"folder.d/picture", {"PNG", {"png"}}},
        {"a/b/..", {"PNG", {"png"}}},
        {"page.jpeg", {"JPEG", {"jpeg"}}},
    };
    for (const auto& [name, filter] : cases) {
        EXPECT_EQ(save_image_filter(name), filter) << name;
    }
}

TEST(FileDialogHost, StartFolderNameAndCancellation) {
    RecordingHost recording;
    EXPECT_EQ(save_pdf(recording.host(), "Enregistrer", fs::path(""), "rapport.pdf"), std::nullopt)
        << "a cancelled save dialog gives none";
    ASSERT_EQ(recording.requests.size(), 1u);
    EXPECT_EQ(recording.requests[0].folder, std::nullopt) << "an empty start folder counts as none";
    EXPECT_EQ(recording.requests[0].name, std::optional<std::string>("rapport.pdf"));
    EXPECT_TRUE(pick_pdfs(recording.host(), "t", std::nullopt).empty()) << "a cancelled several-files dialog";

    recording.answer = {"/tmp/one.pdf", "/tmp/two.pdf"};
    EXPECT_EQ(pick_pdfs(recording.host(), "t", fs::path("/tmp")), recording.answer);
    EXPECT_EQ(recording.requests.back().folder, std::optional<fs::path>("/tmp"));
    EXPECT_EQ(pick_document(recording.host(), "t"), std::optional<fs::path>("/tmp/one.pdf"));

    FileDialogHost no_window = recording.host();
    no_window.window_handle.reset();
    FileDialogHost copy;
    copy_host(no_window, copy);
    pick_any_file(copy, "t");
    EXPECT_EQ(recording.requests.back().parent, std::nullopt) << "no window handle, no parent";
}

TEST(FileNameExtension, TheTextAfterTheLastDotUnlessItIsTheFirstCharacter) {
    EXPECT_EQ(file_name_extension("report.txt"), std::optional<std::string>("txt"));
    EXPECT_EQ(file_name_extension("report."), std::optional<std::string>(""));
    EXPECT_EQ(file_name_extension("archive.tar.gz"), std::optional<std::string>("gz"));
    EXPECT_EQ(file_name_extension("report"), std::nullopt);
    EXPECT_EQ(file_name_extension(".profile"), std::nullopt);
}

TEST(PortalReply, UrisBecomeLocalPaths) {
    EXPECT_EQ(
        portal_reply_paths(0, {"file:///home/a/r%C3%A9sum%C3%A9%20final.pdf", "file://localhost/tmp/x.pdf"}),
        (std::vector<fs::path>{"/home/a/résumé final.pdf", "/tmp/x.pdf"}));
    EXPECT_TRUE(portal_reply_paths(1, {"file:///tmp/x.pdf"}).empty()) << "cancelled";
    EXPECT_TRUE(portal_reply_paths(2, {"file:///tmp/x.pdf"}).empty()) << "failed";
    EXPECT_EQ(
        portal_reply_paths(0, {"https://example.org/x.pdf", "file://server/share/x.pdf", "file:///ok.pdf"}),
        (std::vector<fs::path>{"/ok.pdf"}))
        << "only local files";
    for (const char* bad : {"file:///a%2", "file:///a%zz", "file:///a%00b", "file:", "FILE", "file://"}) {
        EXPECT_EQ(file_uri_to_path(bad), std::nullopt) << bad;
    }
    EXPECT_EQ(file_uri_to_path("FILE:///Upper/Case"), std::optional<fs::path>("/Upper/Case"));
}

TEST(PortalReply, RequestPathsAndFilterPatterns) {
    EXPECT_EQ(portal_request_path(":1.42", "quorvane7"), "/org/freedesktop/portal/desktop/request/1_42/quorvane7");
    EXPECT_EQ(
        portal_filter_patterns(FileFilter{"PNG, JPEG", {"png", "jpg"}}),
        (std::vector<std::pair<std::uint32_t, std::string>>{{0u, "*.png"}, {0u, "*.jpg"}}));
}

TEST(FallbackDialog, ZenityArgumentsCarryTitlesAndNamesAsData) {
    const DialogRequest save{
        .kind = DialogKind::Save,
        .parent = std::string("x11:0x1"),
        .title = "Save \"it\"; rm -rf ~ $(id)",
        .folder = fs::path("/tmp/my docs"),
        .name = std::string("a'b|c.pdf"),
        .filters = {{"PDF", {"pdf"}}}};
    EXPECT_EQ(
        fallback_argv(DialogProgram::Zenity, save),
        (Strings{
            "zenity", "--file-selection", "--title=Save \"it\"; rm -rf ~ $(id)", "--save", "--confirm-overwrite",
            "--filename=/tmp/my docs/a'b|c.pdf", "--file-filter=PDF | *.pdf"}));
    const DialogRequest several{
        .kind = DialogKind::Several, .title = "t", .filters = {{"PDF", {"pdf"}}, {"Images", {"png", "jpg"}}}};
    EXPECT_EQ(
        fallback_argv(DialogProgram::Zenity, several),
        (Strings{
            "zenity", "--file-selection", "--title=t", "--multiple", "--separator=\n", "--file-filter=PDF | *.pdf",
            "--file-filter=Images | *.png *.jpg"}));
    const DialogRequest folder{.kind = DialogKind::Folder, .title = "t", .folder = fs::path("/srv/")};
    EXPECT_EQ(
        fallback_argv(DialogProgram::Zenity, folder),
        (Strings{"zenity", "--file-selection", "--title=t", "--directory", "--filename=/srv/"}));
}

TEST(FallbackDialog, KdialogArguments) {
    const DialogRequest one{
        .kind = DialogKind::One,
        .parent = std::string("x11:0x3c00007"),
        .title = "Ouvrir",
        .folder = fs::path("/home/a"),
        .filters = {{"PDF", {"pdf"}}, {"Word", {"docx", "doc"}}}};
    EXPECT_EQ(
        fallback_argv(DialogProgram::Kdialog, one),
        (Strings{
            "kdialog", "--title", "Ouvrir", "--attach", "0x3c00007", "--getopenfilename", "/home/a/",
            "PDF (*.pdf)\nWord (*.docx *.doc)"}));
    const DialogRequest several{.kind = DialogKind::Several, .title = "t"};
    EXPECT_EQ(
        fallback_argv(DialogProgram::Kdialog, several),
        (Strings{"kdialog", "--title", "t", "--getopenfilename", "--multiple", "--separate-output", ""}));
    const DialogRequest save{.kind = DialogKind::Save, .title = "t", .name = std::string("x.pdf")};
    EXPECT_EQ(
        fallback_argv(DialogProgram::Kdialog, save),
        (Strings{"kdialog", "--title", "t", "--getsavefilename", "x.pdf"}));
}

TEST(FallbackDialog, OutputParsing) {
    const DialogRequest one{.kind = DialogKind::One};
    EXPECT_EQ(parse_fallback_output(one, "/tmp/a b.pdf\n"), (std::vector<fs::path>{"/tmp/a b.pdf"}));
    EXPECT_TRUE(parse_fallback_output(one, "").empty());
    EXPECT_TRUE(parse_fallback_output(one, "relative.pdf\n").empty()) << "only absolute paths";
    const DialogRequest several{.kind = DialogKind::Several};
    EXPECT_EQ(
        parse_fallback_output(several, "/a.pdf\n/b|c.pdf\n\n"), (std::vector<fs::path>{"/a.pdf", "/b|c.pdf"}));
}

// The dialog programs are run with no shell in between: an argument full of
// shell syntax reaches the program as it stands.
TEST(FallbackDialog, ProgramsRunWithoutAShell) {
    quorvane::testing::TempFolder temp("fallback-run");
    const fs::path marker = temp.path() / "touched";
    const std::string hostile = "a; touch " + marker.string() + " $(touch " + marker.string() + ")";
    const ProgramRun run = run_program({"printf", "%s", hostile});
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.output, hostile);
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_EQ(run_program({"false"}).exit_status, 1);
    EXPECT_FALSE(run_program({"quorvane-no-such-program"}).started);
}

} // namespace
} // namespace quorvane::app::app::file_dialogs
