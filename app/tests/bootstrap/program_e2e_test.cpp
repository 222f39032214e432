// The real program under Xvfb: arguments that are not readable PDFs, the
// hand-over to a running window, the five interface languages, and the
// window title as window managers read it.
#include "app/src/ui/storage.hpp"
#include "app/tests/support/child_process.hpp"
#include "app/tests/support/x_desktop.hpp"
#include "app/tests/support/xvfb.hpp"
#include "core/tests/support/pdf_builder.hpp"

#include <gtest/gtest.h>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

#include <regex>

namespace {

namespace fs = std::filesystem;
using quorvane::testing::Child;
using quorvane::testing::have_program;
using quorvane::testing::read_text_file;
using quorvane::testing::run_capture;
using namespace std::chrono_literals;

class Program : public ::testing::Test {
protected:
    void SetUp() override {
        if (!have_program("Xvfb") || !have_program("xwininfo") || !have_program("xprop")) {
            GTEST_SKIP() << "Xvfb, xwininfo or xprop missing";
        }
        dir_ = fs::temp_directory_path() /
               ("qv-program-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "run");
        fs::permissions(dir_ / "run", fs::perms::owner_all);
        xvfb_.emplace();
        ASSERT_TRUE(xvfb_->display().has_value()) << "Xvfb did not start";
        display_ = *xvfb_->display();
    }
    void TearDown() override {
        xvfb_.reset();
        std::error_code ec;
        fs::permissions(dir_, fs::perms::owner_all, ec);
        fs::remove_all(dir_, ec);
    }

    std::vector<std::string> environment(const std::string& language = "fr") const {
        return {
            "DISPLAY=" + display_,
            "LIBGL_ALWAYS_SOFTWARE=1",
            "SPDLOG_LEVEL=info",
            "QUORVANE_LANG=" + language,
            "XDG_DATA_HOME=" + (dir_ / "data").string(),
            "XDG_RUNTIME_DIR=" + (dir_ / "run").string()};
    }

    std::unique_ptr<Child>
    start(std::vector<std::string> args, const fs::path& log, const std::string& language = "fr") {
        args.insert(args.begin(), QUORVANE_BIN_DIR "/quorvane");
        return std::make_unique<Child>(std::move(args), environment(language), log);
    }

    // Waits until `log` contains `text` while the program runs.
    static bool wait_for_log(
        Child& app,
        const fs::path& log,
        const std::string& text,
        std::chrono::seconds timeout = 60s) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < end) {
            if (read_text_file(log).find(text) != std::string::npos) {
                return true;
            }
            if (app.wait_for(50ms).has_value()) {
                return read_text_file(log).find(text) != std::string::npos;
            }
        }
        return false;
    }

    // The id of the program's window (its class is "Quorvane"), or "".
    std::string window_id() const {
        const std::string tree =
            run_capture("DISPLAY=" + display_ + " xwininfo -root -tree 2>/dev/null");
        const std::regex line(R"((0x[0-9a-f]+) .*\("Quorvane" "Quorvane"\))");
        std::smatch m;
        return std::regex_search(tree, m, line) ? m[1].str() : std::string();
    }

    std::string wait_for_window(Child& app) const {
        const auto end = std::chrono::steady_clock::now() + 60s;
        while (std::chrono::steady_clock::now() < end) {
            if (std::string id = window_id(); !id.empty()) {
                return id;
            }
            if (app.wait_for(100ms).has_value()) {
                std::cerr << "quorvane ended before its window showed\n";
                return {};
            }
        }
        std::cerr << "no Quorvane window after 60 s; windows:\n"
                  << run_capture("DISPLAY=" + display_ + " xwininfo -root -tree 2>&1") << '\n';
        return {};
    }

    static void expect_clean_close(Child& app) {
        kill(app.pid(), SIGTERM);
        const auto status = app.wait_for(20s);
        ASSERT_TRUE(status.has_value()) << "quorvane did not end after SIGTERM";
        ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
        EXPECT_EQ(WEXITSTATUS(*status), 0);
    }

    fs::path dir_;
    std::string display_;
    std::optional<quorvane::testing::Xvfb> xvfb_;
};

// A folder, a named pipe, a device, an unreadable file and a missing file,
// each named as a PDF, open the window with the message that says what the
// name is.
TEST_F(Program, NamesThatAreNotReadablePdfsShowAClearMessage) {
    const fs::path fifo = dir_ / "pipe.pdf";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const fs::path locked = dir_ / "locked.pdf";
    std::ofstream(locked, std::ios::binary) << quorvane::testing::one_page_pdf("");
    fs::permissions(locked, fs::perms::none);
    struct Case {
        const char* name;
        fs::path path;
        const char* message;
    };
    // Names without the pdf extension are not taken for documents at all
    // (they are named as set aside): these carry it.
    const fs::path folder = dir_ / "folder.pdf";
    fs::create_directory(folder);
    const fs::path device = dir_ / "zero.pdf";
    fs::create_symlink("/dev/zero", device);
    std::vector<Case> cases = {
        {"folder", folder, "est un dossier, pas un fichier PDF"},
        {"named_pipe", fifo, "n'est pas un fichier ordinaire"},
        {"device", device, "n'est pas un fichier ordinaire"},
        {"missing", dir_ / "absent.pdf", "Fichier introuvable"},
    };
    if (geteuid() != 0) {
        cases.push_back({"unreadable", locked, "Impossible de lire"});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path log = dir_ / (std::string(c.name) + ".log");
        auto app = start({c.path.string()}, log);
        ASSERT_TRUE(wait_for_log(*app, log, c.message)) << read_text_file(log);
        ASSERT_FALSE(wait_for_window(*app).empty()) << read_text_file(log);
        expect_clean_close(*app);
        const std::string text = read_text_file(log);
        EXPECT_EQ(text.find("erreur interne"), std::string::npos) << text;
    }
}

TEST_F(Program, UnknownOptionsAreRefusedWithoutAWindow) {
    const fs::path log = dir_ / "option.log";
    auto app = start({"--frobnicate"}, log, "en");
    const auto status = app->wait_for(30s);
    ASSERT_TRUE(status.has_value());
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 2);
    const std::string text = read_text_file(log);
    EXPECT_NE(text.find("Unknown option: --frobnicate"), std::string::npos) << text;
    EXPECT_NE(text.find("Usage: quorvane"), std::string::npos) << text;
}

TEST_F(Program, ASecondLaunchHandsItsFileToTheRunningWindow) {
    const fs::path first_pdf = dir_ / "first.pdf";
    const fs::path second_pdf = dir_ / "second.pdf";
    std::ofstream(first_pdf, std::ios::binary) << quorvane::testing::one_page_pdf("");
    std::ofstream(second_pdf, std::ios::binary) << quorvane::testing::many_pages_pdf(3);
    const fs::path log = dir_ / "first.log";
    auto first = start({first_pdf.string()}, log);
    ASSERT_FALSE(wait_for_window(*first).empty()) << read_text_file(log);

    auto second = start({second_pdf.string()}, dir_ / "second.log");
    const auto status = second->wait_for(30s);
    ASSERT_TRUE(status.has_value()) << "the second launch did not end";
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    EXPECT_TRUE(wait_for_log(*first, log, "second.pdf\u00A0: 3 pages")) << read_text_file(log);
    expect_clean_close(*first);
}

TEST_F(Program, TwoFilesOpenInTwoTabsAndAMissingOneIsReported) {
    const fs::path a_pdf = dir_ / "a.pdf";
    const fs::path b_pdf = dir_ / "b.pdf";
    std::ofstream(a_pdf, std::ios::binary) << quorvane::testing::many_pages_pdf(2);
    std::ofstream(b_pdf, std::ios::binary) << quorvane::testing::many_pages_pdf(5);
    const fs::path log = dir_ / "tabs.log";
    auto app = start({a_pdf.string(), (dir_ / "gone.pdf").string(), b_pdf.string()}, log);
    ASSERT_FALSE(wait_for_window(*app).empty()) << read_text_file(log);
    EXPECT_TRUE(wait_for_log(*app, log, "document ouvert : " + a_pdf.string() + " (2 page(s))"))
        << read_text_file(log);
    EXPECT_TRUE(wait_for_log(*app, log, "document ouvert : " + b_pdf.string() + " (5 page(s))"))
        << read_text_file(log);
    // The last document opened is the one shown, and the missing file's tab
    // closed itself with its message.
    EXPECT_TRUE(wait_for_log(*app, log, "b.pdf\u00A0: 5 pages")) << read_text_file(log);
    EXPECT_TRUE(wait_for_log(*app, log, "message affiché : Fichier introuvable")) << read_text_file(log);
    expect_clean_close(*app);
}

TEST_F(Program, AKilledInstanceDoesNotBlockTheNextStart) {
    const fs::path log = dir_ / "killed.log";
    auto first = start({}, log);
    ASSERT_FALSE(wait_for_window(*first).empty()) << read_text_file(log);
    kill(first->pid(), SIGKILL);
    first->wait_for(10s);
    ASSERT_TRUE(fs::exists(dir_ / "run" / "quorvane.sock"));
    const fs::path next_log = dir_ / "next.log";
    auto next = start({(dir_ / "absent.pdf").string()}, next_log);
    ASSERT_TRUE(wait_for_log(*next, next_log, "Fichier introuvable")) << read_text_file(next_log);
    expect_clean_close(*next);
}

// A session killed at work has a journal without its last line; the next
// start writes the stop report of that session and shows it, and its own
// orderly end closes its journal with the last line.
TEST_F(Program, AKilledSessionIsReportedAtTheNextStart) {
    const fs::path diagnostic = dir_ / "data" / "quorvane" / "diagnostic";
    const fs::path log = dir_ / "killed.log";
    auto first = start({(dir_ / "absent.pdf").string()}, log);
    ASSERT_TRUE(wait_for_log(*first, log, "première image")) << read_text_file(log);
    // The journal thread writes on its own: wait for the first frame's line.
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (read_text_file(diagnostic / "journal.txt").find("première image") == std::string::npos &&
           std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(50ms);
    }
    kill(first->pid(), SIGKILL);
    first->wait_for(10s);
    const std::string killed_journal = read_text_file(diagnostic / "journal.txt");
    ASSERT_TRUE(killed_journal.starts_with("session ")) << killed_journal;
    EXPECT_NE(killed_journal.find("\nINFO quorvane : lancement de Quorvane "), std::string::npos)
        << killed_journal;
    EXPECT_EQ(killed_journal.find("fin normale de la session"), std::string::npos);
    const std::string session = killed_journal.substr(8, killed_journal.find('\n') - 8);

    const fs::path next_log = dir_ / "next.log";
    auto next = start({}, next_log, "en");
    ASSERT_TRUE(wait_for_log(*next, next_log, "rapport de la session précédente affiché"))
        << read_text_file(next_log);
    const fs::path report = diagnostic / "rapports" / (session + "-arret.txt");
    const std::string text = read_text_file(report);
    EXPECT_TRUE(text.starts_with("Quorvane unexpected stop report\n")) << text;
    EXPECT_NE(text.find("Session log:\nsession " + session), std::string::npos) << text;
    EXPECT_EQ(read_text_file(diagnostic / "journal-precedent.txt"), killed_journal);
    expect_clean_close(*next);
    EXPECT_TRUE(
        read_text_file(diagnostic / "journal.txt").ends_with("\nfin normale de la session\n"));
}

// Every back-end fails to start: each process relaunches the next one and
// the last shows the final message through a message process.
TEST_F(Program, WhenEveryBackendFailsTheChainEndsWithTheFinalMessage) {
    const fs::path message = dir_ / "final.txt";
    auto env = environment("en");
    env.push_back("QUORVANE_GPU_SIMULATION=auto,gl,logiciel");
    env.push_back("QUORVANE_MESSAGE_SORTIE=" + message.string());
    const fs::path log = dir_ / "chain.log";
    Child app({QUORVANE_BIN_DIR "/quorvane"}, env, log);
    const auto status = app.wait_for(30s);
    ASSERT_TRUE(status.has_value());
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0) << "a started relaunch ends the first process with 0";
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (!fs::exists(message) && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(50ms);
    }
    std::this_thread::sleep_for(200ms);
    const std::string text = read_text_file(message);
    EXPECT_TRUE(text.starts_with("Quorvane could not open its window\n\n")) << text;
    EXPECT_NE(
        text.find("Engines tried: Automatic, OpenGL, Software (no graphics card)"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("\nOpenGL : échec simulé du moteur gl"), std::string::npos) << text;
    const std::string output = read_text_file(log);
    EXPECT_NE(output.find("moteur graphique demandé : logiciel (essai 3"), std::string::npos)
        << output;
    EXPECT_NE(output.find("aucun moteur graphique n'a pu afficher la fenêtre"), std::string::npos);
}

// A device lost after the first frame: the same back-end once more, then the
// next one, each process reopening the document; the back-end that finally
// worked is remembered for the next start.
TEST_F(Program, ALostDeviceRelaunchesTheWindowWithItsDocument) {
    const fs::path pdf = dir_ / "kept.pdf";
    std::ofstream(pdf, std::ios::binary) << quorvane::testing::one_page_pdf("");
    auto env = environment("en");
    env.push_back("QUORVANE_GPU_SIMULATION=auto:perte");
    const fs::path log = dir_ / "loss.log";
    Child app({QUORVANE_BIN_DIR "/quorvane", pdf.string()}, env, log);
    ASSERT_TRUE(app.wait_for(60s).has_value());
    const auto end = std::chrono::steady_clock::now() + 60s;
    std::smatch m;
    std::string output;
    const std::regex last(R"(relance sur le moteur gl \(processus ([0-9]+)\))");
    const auto shown_count = [](const std::string& text) {
        std::size_t shown = 0;
        for (std::size_t at = text.find("kept.pdf: 1 page"); at != std::string::npos;
             at = text.find("kept.pdf: 1 page", at + 1)) {
            ++shown;
        }
        return shown;
    };
    while (std::chrono::steady_clock::now() < end) {
        output = read_text_file(log);
        if (std::regex_search(output, m, last) &&
            output.find("moteur graphique retenu : gl") != std::string::npos &&
            shown_count(output) >= 3) {
            break;
        }
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_TRUE(std::regex_search(output, m, last)) << output;
    const pid_t final_process = static_cast<pid_t>(std::stol(m[1].str()));
    ASSERT_NE(output.find("moteur graphique retenu : gl"), std::string::npos) << output;
    EXPECT_NE(output.find("relance : moteur auto (motif DeviceLost)"), std::string::npos) << output;
    EXPECT_EQ(shown_count(output), 3u) << output;
    kill(final_process, SIGTERM);
    const auto gone = std::chrono::steady_clock::now() + 20s;
    while (kill(final_process, 0) == 0 && std::chrono::steady_clock::now() < gone) {
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_EQ(
        read_text_file(dir_ / "data" / "quorvane" / "moteur-graphique.txt"),
        "choix=auto\nretenu=gl\n");
    for (const auto& entry : fs::directory_iterator(dir_ / "data" / "quorvane")) {
        EXPECT_FALSE(entry.path().filename().string().starts_with("relance-"))
            << "documents file left";
    }
}

// On a desktop of 192 dpi the window is made twice as large in pixels and
// draws at two pixels per point.
TEST_F(Program, TheWindowFollowsTheDesktopScale) {
    quorvane::testing::Xvfb hidpi({"-dpi", "192"});
    ASSERT_TRUE(hidpi.display().has_value());
    auto env = environment("en");
    env.push_back("DISPLAY=" + *hidpi.display());
    const fs::path log = dir_ / "hidpi.log";
    Child app({QUORVANE_BIN_DIR "/quorvane"}, env, log);
    ASSERT_TRUE(wait_for_log(app, log, "première image")) << read_text_file(log);
    EXPECT_NE(read_text_file(log).find("échelle du bureau : 2\n"), std::string::npos)
        << read_text_file(log);
    const std::string tree =
        run_capture("DISPLAY=" + *hidpi.display() + " xwininfo -root -tree 2>/dev/null");
    EXPECT_NE(tree.find("(\"Quorvane\" \"Quorvane\")  2400x1700+"), std::string::npos) << tree;
    expect_clean_close(app);
}

// The stored preferences are followed and written back whole, lines of
// other versions included.
TEST_F(Program, StoredPreferencesAreReadAndKept) {
    const fs::path app_ron = dir_ / "data" / "quorvane" / "app.ron";
    fs::create_directories(app_ron.parent_path());
    {
        auto storage = quorvane::app::ui::FileStorage::load(app_ron);
        storage.set("preferences", "scale=150\nreduce-motion=1\nfuture-key=kept\n");
        storage.flush();
    }
    const fs::path log = dir_ / "preferences.log";
    auto app = start({}, log);
    ASSERT_TRUE(wait_for_log(*app, log, "première image")) << read_text_file(log);
    EXPECT_NE(
        read_text_file(log).find("préférences lues : taille de l'interface 150 %"),
        std::string::npos)
        << read_text_file(log);
    expect_clean_close(*app);
    const auto stored = quorvane::app::ui::FileStorage::load(app_ron).get("preferences");
    ASSERT_TRUE(stored.has_value());
    EXPECT_TRUE(stored->starts_with("scale=150\nreopen=0\n")) << *stored;
    EXPECT_NE(stored->find("\nreduce-motion=1\n"), std::string::npos) << *stored;
    EXPECT_TRUE(stored->ends_with("\nfuture-key=kept\n")) << *stored;
}

TEST_F(Program, StartsInEachOfTheFiveLanguages) {
    const std::pair<const char*, const char*> languages[] = {
        {"fr", "Fichier introuvable"},
        {"en", "File not found"},
        {"de", "Datei nicht gefunden"},
        {"es", "Archivo no encontrado"},
        {"it", "File non trovato"},
    };
    for (const auto& [code, text] : languages) {
        SCOPED_TRACE(code);
        const fs::path log = dir_ / (std::string(code) + ".log");
        auto app = start({(dir_ / "absent.pdf").string()}, log, code);
        ASSERT_FALSE(wait_for_window(*app).empty()) << read_text_file(log);
        EXPECT_TRUE(wait_for_log(*app, log, std::string("message affiché : ") + text))
            << read_text_file(log);
        expect_clean_close(*app);
    }
}

TEST_F(Program, TheMessageProcessOnlyShowsItsMessage) {
    const fs::path out = dir_ / "message.txt";
    const fs::path log = dir_ / "message.log";
    auto env = environment();
    env.push_back("QUORVANE_MESSAGE_GRAPHIQUE=Titre\n\nCorps du message");
    env.push_back("QUORVANE_MESSAGE_SORTIE=" + out.string());
    Child app({QUORVANE_BIN_DIR "/quorvane", "ignored.pdf"}, env, log);
    const auto status = app.wait_for(30s);
    ASSERT_TRUE(status.has_value());
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    EXPECT_EQ(read_text_file(out), "Titre\n\nCorps du message");
    EXPECT_EQ(read_text_file(log), "Titre\n\nCorps du message\n");
    EXPECT_FALSE(fs::exists(dir_ / "run" / "quorvane.sock")); // no single-instance step
}

TEST_F(Program, WithoutADataFolderTheWindowStillOpens) {
    const fs::path log = dir_ / "nodata.log";
    std::vector<std::string> env = {
        "DISPLAY=" + display_,
        "LIBGL_ALWAYS_SOFTWARE=1",
        "SPDLOG_LEVEL=info",
        "QUORVANE_LANG=en",
        "XDG_RUNTIME_DIR=" + (dir_ / "run").string()};
    Child app({QUORVANE_BIN_DIR "/quorvane"}, env, log, {"HOME", "XDG_DATA_HOME"});
    ASSERT_FALSE(wait_for_window(app).empty()) << read_text_file(log);
    EXPECT_TRUE(wait_for_log(app, log, "message affiché : No document")) << read_text_file(log);
    expect_clean_close(app);
}

// Undoes xprop's octal escapes of bytes it does not print as they are.
std::string unescape_octal(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size() &&
            std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 3), nullptr, 8));
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

TEST_F(Program, TheTitleReachesTheWindowManagerAsUtf8) {
    if (!have_program("openbox")) {
        GTEST_SKIP() << "openbox missing";
    }
    const auto window_manager = quorvane::testing::start_window_manager(display_, dir_ / "openbox.log");
    ASSERT_NE(window_manager, nullptr) << "the window manager did not start";
    const fs::path pdf = dir_ / "été source2e.pdf";
    std::ofstream(pdf, std::ios::binary) << quorvane::testing::one_page_pdf("");
    const fs::path log = dir_ / "title.log";
    auto app = start({pdf.string()}, log);
    const std::string id = wait_for_window(*app);
    ASSERT_FALSE(id.empty()) << read_text_file(log);
    const std::string expected = "été source2e.pdf — Quorvane";
    std::string net_wm_name;
    const auto end = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < end) {
        net_wm_name = unescape_octal(run_capture(
            "DISPLAY=" + display_ + " LC_ALL=C.UTF-8 xprop -id " + id + " _NET_WM_NAME WM_NAME"));
        if (net_wm_name.find(expected) != std::string::npos) {
            break;
        }
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_NE(
        net_wm_name.find("_NET_WM_NAME(UTF8_STRING) = \"" + expected + "\""), std::string::npos)
        << net_wm_name;
    EXPECT_NE(net_wm_name.find("WM_NAME(UTF8_STRING) = \"" + expected + "\""), std::string::npos)
        << net_wm_name;
    // The window manager's own view of the name: what it puts on the frame.
    const std::string visible = unescape_octal(run_capture(
        "DISPLAY=" + display_ + " LC_ALL=C.UTF-8 xprop -id " + id + " _NET_WM_VISIBLE_NAME"));
    if (visible.find("not found") == std::string::npos) {
        EXPECT_NE(visible.find(expected), std::string::npos) << visible;
    }
    expect_clean_close(*app);
}

} // namespace
