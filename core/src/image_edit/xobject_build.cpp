#include "core/src/image_edit/xobject_build.hpp"

#include "core/src/imaging/decode_image.hpp"

namespace quorvane::core::image_edit {

namespace {

pdf::Object name(std::string_view value) {
    return pdf::Object{pdf::Name{std::string(value)}};
}

pdf::Object integer(std::int64_t value) {
    return pdf::Object{value};
}

pdf::Dictionary image_dictionary(std::uint32_t width, std::uint32_t height) {
    pdf::Dictionary dict;
    dict.set("Type", name("XObject"));
    dict.set("Subtype", name("Image"));
    dict.set("Width", integer(width));
    dict.set("Height", integer(height));
    return dict;
}

std::string bytes_of(const imaging::SharedBytes& bytes) {
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string{};
}

pdf::ObjectId store(pdf::Document& document, pdf::Dictionary dict, std::string data) {
    return document.add_object(pdf::Object{pdf::Stream::with_content(std::move(dict), std::move(data))});
}

pdf::ObjectId build_flate(pdf::Document& document, const FlateEncodedImage& image) {
    const imaging::FlateImage& encoding = image.encoding;
    std::optional<pdf::ObjectId> mask;
    if (encoding.alpha) {
        pdf::Dictionary alpha = image_dictionary(image.width, image.height);
        alpha.set("ColorSpace", name("DeviceGray"));
        alpha.set("BitsPerComponent", integer(8));
        alpha.set("Filter", name("FlateDecode"));
        mask = store(document, std::move(alpha), bytes_of(*encoding.alpha));
    }
    pdf::Dictionary dict = image_dictionary(image.width, image.height);
    std::int64_t colours = 3;
    if (image.palette) {
        const std::int64_t hival = static_cast<std::int64_t>(image.palette->size() / 3) - 1;
        pdf::Array indexed;
        indexed.items = {name("Indexed"), name("DeviceRGB"), integer(hival),
                         pdf::Object{pdf::String{*image.palette, pdf::StringFormat::Hexadecimal}}};
        dict.set("ColorSpace", pdf::Object{std::move(indexed)});
        colours = 1;
    } else if (encoding.colour == imaging::ImageColour::Gray) {
        dict.set("ColorSpace", name("DeviceGray"));
        colours = 1;
    } else {
        dict.set("ColorSpace", name("DeviceRGB"));
    }
    dict.set("BitsPerComponent", integer(encoding.bits_per_component));
    dict.set("Filter", name("FlateDecode"));
    if (encoding.predictor) {
        pdf::Dictionary parms;
        parms.set("Predictor", integer(15));
        parms.set("Colors", integer(colours));
        parms.set("BitsPerComponent", integer(encoding.bits_per_component));
        parms.set("Columns", integer(image.width));
        dict.set("DecodeParms", pdf::Object{std::move(parms)});
    }
    if (mask) {
        dict.set("SMask", pdf::Object{*mask});
    }
    return store(document, std::move(dict), bytes_of(encoding.data));
}

pdf::ObjectId build_jpeg(pdf::Document& document, const JpegEncodedImage& image) {
    pdf::Dictionary dict = image_dictionary(image.width, image.height);
    dict.set(
        "ColorSpace",
        name(image.components == 1 ? "DeviceGray" : image.components == 4 ? "DeviceCMYK" : "DeviceRGB"));
    dict.set("BitsPerComponent", integer(8));
    dict.set("Filter", name("DCTDecode"));
    if (image.components == 4 && image.inverted) {
        pdf::Array decode;
        for (int i = 0; i < 4; ++i) {
            decode.items.push_back(integer(1));
            decode.items.push_back(integer(0));
        }
        dict.set("Decode", pdf::Object{std::move(decode)});
    }
    return store(document, std::move(dict), image.data);
}

} // namespace

std::expected<pdf::ObjectId, error::CoreError>
build_image_xobject(pdf::Document& document, const EncodedImage& image) {
    const auto [width, height] = std::visit([](const auto& i) { return std::pair(i.width, i.height); }, image);
    if (width == 0 || height == 0) {
        return std::unexpected(error::CoreError{error::InvalidParameter{"image sans pixels"}});
    }
    if (const auto* flate = std::get_if<FlateEncodedImage>(&image)) {
        return build_flate(document, *flate);
    }
    return build_jpeg(document, std::get<JpegEncodedImage>(image));
}

std::expected<FlateEncodedImage, error::CoreError> encode_decoded_image(const DecodedImage& image) {
    if (image.width == 0 || image.height == 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        return std::unexpected(error::CoreError{error::InvalidParameter{"pixels de taille incohérente"}});
    }
    auto encoded = imaging::compress_pixels_as_flate_image(image.width, image.height, image.pixels, {});
    if (!encoded) {
        return std::unexpected(encoded.error());
    }
    return FlateEncodedImage{std::move(*encoded), image.width, image.height, std::nullopt};
}

} // namespace quorvane::core::image_edit
