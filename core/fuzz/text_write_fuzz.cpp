// Fuzzes the content writer with edit scripts over generated pages: the input
// chooses the page (lines shown with Tj, TJ, ' and ", text state, contents
// split over several streams, plain or compressed, text inside a form
// XObject) and a few edits (glyphs cut out of a run, a new text written in
// their place). Every edit is appended as an incremental update and the result
// read back: the file must parse, keep the earlier bytes as its prefix, every
// content stream must lex into known operators with nothing left over, and
// the interpreted text must be the old one without the removed glyphs, every
// remaining glyph where it was, and the new text shown once. Last, a line is
// put behind or in front of the page (sometimes after operands left dangling
// at the end of its last stream): the journal must roll the document back
// exactly, and the file read back must show the old runs in place with the
// new line first or last.
#include "core/src/image_edit/reference_index.hpp"
#include "core/src/pdf/filters.hpp"
#include "core/src/text_edit/writer/journal_update.hpp"
#include "core/src/text_edit/writer/standalone.hpp"
#include "core/src/text_edit/content/lexer.hpp"
#include "core/tests/support/pdf_builder.hpp"
#include "core/tests/text_edit/writer/text_replacement.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace quorvane::core;
using text_edit::writer::testing::TextReplacement;

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

struct Input {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    std::uint8_t next() { return at < size ? data[at++] : 0; }
};

char letter(std::uint8_t b) {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz ";
    return letters[b % (sizeof letters - 1)];
}

std::string text_of(Input& in, std::size_t max_length) {
    std::string text;
    const std::size_t length = 1 + in.next() % max_length;
    for (std::size_t i = 0; i < length; ++i) {
        text += letter(in.next());
    }
    return text;
}

std::string line_of(Input& in, int index) {
    std::string out = "/F1 " + std::to_string(8 + in.next() % 13) + " Tf " +
                      std::to_string(static_cast<int>(in.next() % 5) - 2) + " Tc ";
    out += "1 0 0 1 " + std::to_string(20 + index * 3) + " " + std::to_string(260 - index * 24) + " Tm ";
    const std::string text = text_of(in, 14);
    switch (in.next() % 4) {
    case 0:
        out += "(" + text + ") Tj";
        break;
    case 1: {
        const std::size_t cut = text.size() / 2;
        out += "[(" + text.substr(0, cut) + ") " + std::to_string(static_cast<int>(in.next()) - 128) + " (" +
               text.substr(cut) + ")] TJ";
        break;
    }
    case 2:
        out += "20 TL (" + text + ") '";
        break;
    default:
        out += "20 TL " + std::to_string(in.next() % 4) + " 0.5 (" + text + ") \"";
        break;
    }
    return out;
}

std::string page_of(Input& in) {
    const int lines = 1 + in.next() % 6;
    const bool form = in.next() % 3 == 0;
    std::vector<std::string> operations{"q"};
    std::string form_content = "BT ET";
    for (int i = 0; i < lines; ++i) {
        const std::string line = "BT " + line_of(in, i) + " ET";
        if (form && i == lines - 1) {
            form_content = line;
            operations.emplace_back("/X1 Do");
        } else {
            operations.push_back(line);
        }
    }
    operations.emplace_back("Q");
    std::vector<std::string> streams(1);
    for (const std::string& operation : operations) {
        if (!streams.back().empty() && in.next() % 3 == 0) {
            streams.emplace_back();
        }
        streams.back() += operation + "\n";
    }
    quorvane::testing::PdfBuilder b;
    std::string contents = "[";
    for (std::size_t i = 0; i < streams.size(); ++i) {
        contents += std::to_string(10 + i) + " 0 R ";
    }
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Resources << /Font << /F1 4 0 R >> "
             "/XObject << /X1 5 0 R >> >> /Contents " + contents + "] >>");
    b.add(4, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    b.add_stream(5, "<< /Type /XObject /Subtype /Form /BBox [0 0 300 300] /Resources << /Font << /F1 4 0 R >> >> >>",
                 form_content);
    for (std::size_t i = 0; i < streams.size(); ++i) {
        if (in.next() % 2 == 0) {
            b.add_stream(static_cast<int>(10 + i), "<< >>", streams[i]);
        } else {
            auto packed = pdf::flate_encode(streams[i], 6);
            check(packed.has_value());
            b.add_stream(static_cast<int>(10 + i), "<< /Filter /FlateDecode >>", *packed);
        }
    }
    return b.build("<< /Root 1 0 R >>");
}

const std::set<std::string_view>& known_operators() {
    static const std::set<std::string_view> known{
        "q", "Q", "BT", "ET", "Tf", "Tc", "Tw", "Tz", "Ts", "Tr", "Tm", "Td", "TD", "T*", "TL",
        "Tj", "TJ", "'", "\"", "Do", "g", "G", "rg", "RG", "k", "K", "cs", "CS", "scn", "SCN",
        "w", "gs", "BMC", "BDC", "EMC"};
    return known;
}

void check_content_lexes(std::string_view data) {
    text_edit::content::ContentLexer lexer(data);
    std::size_t pending = 0;
    for (;;) {
        const text_edit::content::LexedToken lexed = text_edit::content::content_lexer_next_token(lexer);
        if (lexed.kind == text_edit::content::LexKind::End) {
            break;
        }
        check(lexed.kind == text_edit::content::LexKind::Token);
        if (const auto* op = lexed.token.op()) {
            check(known_operators().contains(op->bytes));
            pending = 0;
        } else {
            if (const auto* string = lexed.token.string()) {
                const char close = data[string->end - 1];
                check(string->end - string->start >= 2 && (close == ')' || close == '>'));
            }
            ++pending;
        }
    }
    check(pending == 0);
}

void check_page_streams(const pdf::Document& document) {
    for (const auto& [id, object] : document.objects) {
        auto stream = object.as_stream();
        if (!stream) {
            continue;
        }
        auto decoded = pdf::decode_stream(document, **stream, 1U << 24U);
        check(decoded.has_value());
        check_content_lexes(*decoded);
    }
}

struct Glyph {
    std::string text;
    std::array<float, 2> position;
};

std::vector<std::vector<Glyph>> glyphs_of(const text_edit::content::InterpretedContent& content) {
    std::vector<std::vector<Glyph>> runs;
    for (const auto& run : content.shown_texts) {
        auto& glyphs = runs.emplace_back();
        for (const auto& glyph : run.glyphs) {
            glyphs.push_back({glyph.text, glyph.position});
        }
    }
    return runs;
}

bool same_place(const Glyph& a, const Glyph& b) {
    return a.text == b.text && std::fabs(a.position[0] - b.position[0]) < 0.01F &&
           std::fabs(a.position[1] - b.position[1]) < 0.01F;
}

text_edit::content::InterpretedContent interpret_page(const pdf::Document& document) {
    text_edit::fonts::FontCache cache;
    return text_edit::writer::interpret_page_for_writing(document, pdf::ObjectId{3, 0}, cache);
}

void run_edit(std::vector<std::uint8_t>& file, Input& in) {
    auto before_doc = pdf::parse_document(file);
    check(before_doc.has_value());
    const auto before = interpret_page(*before_doc);
    if (before.shown_texts.empty()) {
        return;
    }
    TextReplacement edit;
    edit.run = in.next() % before.shown_texts.size();
    const auto& run = before.shown_texts[edit.run];
    if (run.glyphs.empty()) {
        return;
    }
    edit.first = in.next() % run.glyphs.size();
    edit.end = edit.first + 1 + in.next() % (run.glyphs.size() - edit.first);
    edit.text = in.next() % 4 == 0 ? std::string() : text_of(in, 8);
    auto result = text_edit::writer::testing::replace_run_text(file, edit);
    if (!result) {
        // Refusals are allowed (a run the page marks as not rewritable, an
        // empty text); they change nothing.
        return;
    }
    check(result->bytes.size() > file.size());
    check(std::equal(file.begin(), file.end(), result->bytes.begin()));
    auto after_doc = pdf::parse_document(result->bytes);
    check(after_doc.has_value());
    check_page_streams(*after_doc);
    const auto after = interpret_page(*after_doc);

    // The runs after the edited one in its text object come before the new text.
    std::size_t inserted = edit.run + 1;
    while (inserted < before.shown_texts.size() &&
           before.shown_texts[inserted].bt_index == run.bt_index &&
           before.shown_texts[inserted].location.origin == run.location.origin) {
        ++inserted;
    }
    const bool shows_new = !edit.text.empty();
    const auto old_runs = glyphs_of(before);
    const auto new_runs = glyphs_of(after);
    check(new_runs.size() == old_runs.size() + (shows_new ? 1 : 0));
    for (std::size_t r = 0; r < old_runs.size(); ++r) {
        const std::size_t a = shows_new && r >= inserted ? r + 1 : r;
        std::vector<Glyph> expected = old_runs[r];
        if (r == edit.run) {
            expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(edit.first),
                           expected.begin() + static_cast<std::ptrdiff_t>(edit.end));
        }
        check(new_runs[a].size() == expected.size());
        for (std::size_t g = 0; g < expected.size(); ++g) {
            check(same_place(new_runs[a][g], expected[g]));
        }
    }
    if (shows_new) {
        std::string shown;
        for (const Glyph& glyph : new_runs[inserted]) {
            shown += glyph.text;
        }
        check(shown == edit.text);
    }
    file = std::move(result->bytes);
}

void run_layer_edit(std::vector<std::uint8_t>& file, Input& in) {
    auto parsed = pdf::parse_document(file);
    check(parsed.has_value());
    pdf::Document document = std::move(*parsed);
    const pdf::ObjectId page{3, 0};
    const std::uint8_t mode = in.next();
    const bool behind = mode % 2 == 0;
    const std::string text = text_of(in, 6);
    const std::string line = "\nBT /F1 9 Tf 10 " + std::to_string(10 + in.next() % 250) + " Td (" + text + ") Tj ET";
    text_edit::writer::ObjectEditJournal journal = text_edit::writer::begin_object_edit(document);
    if (!behind && mode % 4 == 3) {
        // Operands without their operator at the end of the last stream.
        const auto entries = text_edit::writer::page_content_entries(document, page);
        check(entries.has_value() && !entries->empty());
        const auto last = entries->back().as_reference();
        check(last.has_value());
        text_edit::writer::record_original_object(journal, document, *last);
        auto* stream = *document.find_mut(*last)->as_stream_mut();
        auto decoded = pdf::decode_stream(document, *stream, 1U << 24U);
        check(decoded.has_value());
        *stream = pdf::Stream::with_content(pdf::Dictionary{}, *decoded + " 1 0 0 1 50 50");
    }
    const auto before = interpret_page(document);
    const auto counts = image_edit::build_object_reference_index(document).reference_counts;
    const pdf::Document original = [&] {
        pdf::Document copy = document;
        text_edit::writer::apply_object_changes(journal, copy);
        return copy;
    }();
    const auto placed = behind
                            ? text_edit::writer::write_page_background_mark(document, journal, page, line, counts)
                            : text_edit::writer::append_page_foreground_content(document, journal, page, line, counts);
    check(placed.has_value());
    {
        pdf::Document rolled = document;
        text_edit::writer::apply_object_changes(journal, rolled);
        check(rolled.objects == original.objects && rolled.max_id == original.max_id);
    }
    auto appended = text_edit::writer::append_journaled_update(file, document, journal, nullptr);
    check(appended.has_value());
    check(std::equal(file.begin(), file.end(), appended->begin()));
    auto after_doc = pdf::parse_document(*appended);
    check(after_doc.has_value());
    check_page_streams(*after_doc);
    const auto old_runs = glyphs_of(before);
    const auto new_runs = glyphs_of(interpret_page(*after_doc));
    check(new_runs.size() == old_runs.size() + 1);
    const std::size_t added = behind ? 0 : old_runs.size();
    for (std::size_t r = 0; r < old_runs.size(); ++r) {
        const auto& now = new_runs[r >= added ? r + 1 : r];
        check(now.size() == old_runs[r].size());
        for (std::size_t g = 0; g < now.size(); ++g) {
            check(same_place(now[g], old_runs[r][g]));
        }
    }
    std::string shown;
    for (const Glyph& glyph : new_runs[added]) {
        shown += glyph.text;
    }
    check(shown == text);
    file = std::move(*appended);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in{data, size};
    const std::string pdf = page_of(in);
    std::vector<std::uint8_t> file(pdf.begin(), pdf.end());
    const int edits = 1 + in.next() % 3;
    for (int i = 0; i < edits; ++i) {
        run_edit(file, in);
    }
    run_layer_edit(file, in);
    return 0;
}
