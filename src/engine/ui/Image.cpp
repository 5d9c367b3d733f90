/*
 * Connects an image's settings to content: the shape is read by name, the rest through the
 * setters, after the fields common to graphics.
 */
#include "engine/ui/Image.h"

#include "engine/content/ComponentFields.h"
#include "engine/content/NamedValue.h"

namespace engine {

template <>
struct ContentValue<Image::Shape> {
  static constexpr std::string_view kExpected = "\"rectangle\", \"roundedRectangle\", \"circle\" or \"sprite\"";
  static constexpr std::string_view kPlural = "image shapes";
  static bool Read(const Json& json, Image::Shape& out) {
    // A new shape needs an entry here and in kExpected, and a case in OverlayDrawList::AddImage,
    // whose switch adds no quad for a shape it does not list.
    constexpr std::pair<std::string_view, Image::Shape> kNames[] = {
        {"rectangle", Image::Shape::rectangle},
        {"roundedRectangle", Image::Shape::roundedRectangle},
        {"circle", Image::Shape::circle},
        {"sprite", Image::Shape::sprite}};
    return ReadNamedValue(json, out, kNames);
  }
};

void Image::DescribeFields(ComponentFields<Image>& fields) {
  DescribeGraphicFields(fields);
  fields.Field("shape", &Image::SetShape);
  fields.Field("cornerRadius", &Image::SetCornerRadius);
  fields.Field("sprite", &Image::SetSprite);
}

}  // namespace engine
