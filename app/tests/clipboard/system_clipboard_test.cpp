// The system clipboard and image sources against a real X server of the
// test's own.
#include "app/src/clipboard/clipboard.hpp"
#include "app/src/clipboard/image_source.hpp"
#include "app/src/ui/platform/x11_clipboard.hpp"
#include "app/tests/support/xvfb.hpp"
#include "tests/support/temp_folder.hpp"

#include <stb/stb_image_write.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace quorvane::app::clipboard {
namespace {

using core::imaging::ImageSourceKind;

class SystemClipboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(xvfb_.display().has_value());
        setenv("DISPLAY", xvfb_.display()->c_str(), 1);
    }
    void TearDown() override { ui::platform::x11_stop_serving_clipboard(); }
    testing::Xvfb xvfb_;
};

ClipboardImage checker(std::size_t width, std::size_t height) {
    ClipboardImage image{width, height, {}};
    for (std::size_t i = 0; i < width * height; ++i) {
        const std::uint8_t v = static_cast<std::uint8_t>(i * 37);
        image.bytes.insert(image.bytes.end(), {v, static_cast<std::uint8_t>(255 - v), 7, static_cast<std::uint8_t>(i % 2 ? 255 : 128)});
    }
    return image;
}

std::shared_ptr<const std::vector<std::uint8_t>> png_file_bytes(int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 4), 200);
    auto out = std::make_shared<std::vector<std::uint8_t>>();
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
            bytes->insert(bytes->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
        },
        out.get(), width, height, 4, pixels.data(), width * 4);
    return out;
}

TEST_F(SystemClipboardTest, AnEmptyClipboardHasNoImageAndNoText) {
    EXPECT_FALSE(clipboard_backend()->read_image().has_value());
    EXPECT_FALSE(clipboard_text().has_value());
    const auto resolved = resolve_image_source(ImageSource{ClipboardSource{}}, {});
    ASSERT_FALSE(resolved.has_value());
    const auto* problem = resolved.error().get_if<core::error::ImageFile>();
    ASSERT_NE(problem, nullptr);
    EXPECT_EQ(problem->problem.kind, core::error::ImageFileProblem::Kind::NoClipboardImage);
}

TEST_F(SystemClipboardTest, AnImageWrittenIsReadBackPixelForPixel) {
    {
        auto& cell = clipboard_image_state();
        std::lock_guard guard(cell.mutex);
        cell.state.last_check = std::chrono::steady_clock::now();
    }
    const ClipboardImage written = checker(5, 3);
    ASSERT_TRUE(clipboard_backend()->write_image(written));
    {
        auto& cell = clipboard_image_state();
        std::lock_guard guard(cell.mutex);
        EXPECT_FALSE(cell.state.last_check.has_value()) << "the next question reads the clipboard again";
    }
    const auto read = clipboard_backend()->read_image();
    ASSERT_TRUE(read.has_value()) << read.error();
    EXPECT_EQ(read->width, 5u);
    EXPECT_EQ(read->height, 3u);
    EXPECT_EQ(read->bytes, written.bytes);
    // A second write replaces the image.
    ASSERT_TRUE(clipboard_backend()->write_image(checker(2, 2)));
    EXPECT_EQ(clipboard_backend()->read_image()->width, 2u);
}

TEST_F(SystemClipboardTest, TheFingerprintChoosesBetweenTheSnapshotAndTheClipboard) {
    const ClipboardImage copied = checker(4, 4);
    const auto fingerprint = clipboard_image_fingerprint(copied.width, copied.height, copied.bytes);
    ASSERT_TRUE(clipboard_backend()->write_image(copied));
    auto snapshot = std::make_shared<ImageSource>(ImageSource{BytesSource{png_file_bytes(9, 6)}});

    // The clipboard still holds the program's own image: the snapshot is used.
    auto own = resolve_image_source(ImageSource{ClipboardSource{snapshot, fingerprint}}, {});
    ASSERT_TRUE(own.has_value()) << core::error::to_string(own.error());
    EXPECT_TRUE(own->from_bytes);
    EXPECT_EQ(own->image.width, 9u);
    EXPECT_EQ(own->image.source_kind, ImageSourceKind::Png);

    // Another image was copied since: the clipboard's pixels are used.
    ASSERT_TRUE(clipboard_backend()->write_image(checker(3, 2)));
    auto other = resolve_image_source(ImageSource{ClipboardSource{snapshot, fingerprint}}, {});
    ASSERT_TRUE(other.has_value());
    EXPECT_FALSE(other->from_bytes);
    EXPECT_EQ(other->image.width, 3u);
    EXPECT_EQ(other->image.height, 2u);
    EXPECT_EQ(other->image.source_kind, ImageSourceKind::RawRgba);
    EXPECT_TRUE(other->image.encoding.alpha.has_value()) << "half the pixels are translucent";
}

TEST_F(SystemClipboardTest, WithoutAClipboardImageTheSnapshotIsUsed) {
    auto snapshot = std::make_shared<ImageSource>(ImageSource{BytesSource{png_file_bytes(2, 5)}});
    auto resolved = resolve_image_source(ImageSource{ClipboardSource{snapshot, 1234}}, {});
    ASSERT_TRUE(resolved.has_value());
    EXPECT_EQ(resolved->image.height, 5u);
}

TEST(ResolveImageSource, FilesAreReadAndDecodedOrReportTheirPath) {
    testing::TempFolder folder("image-source");
    const auto png = png_file_bytes(3, 4);
    testing::write_file_bytes(folder / "a.png", std::string_view(reinterpret_cast<const char*>(png->data()), png->size()));
    auto image = resolve_image_source(ImageSource{FileSource{folder / "a.png"}}, {});
    ASSERT_TRUE(image.has_value());
    EXPECT_FALSE(image->from_bytes);
    EXPECT_EQ(image->image.width, 3u);

    auto missing = resolve_image_source(ImageSource{FileSource{folder / "absent.png"}}, {});
    ASSERT_FALSE(missing.has_value());
    const auto* access = missing.error().get_if<core::error::FileAccess>();
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(access->path, (folder / "absent.png").string());
}

} // namespace
} // namespace quorvane::app::clipboard
