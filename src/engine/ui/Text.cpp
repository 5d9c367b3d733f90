/*
 * Gives Text its content-file fields: Alignment is read by name through a ContentValue
 * specialisation, and DescribeFields ties each field to a setter, so values from content pass the
 * same checks as values from code.
 */
#include "engine/ui/Text.h"

#include "engine/content/ComponentFields.h"
#include "engine/content/NamedValue.h"

namespace engine {

template <>
struct ContentValue<Text::Alignment> {
  static constexpr std::string_view kExpected = "\"left\", \"center\" or \"right\"";
  static constexpr std::string_view kPlural = "alignments";
  static bool Read(const Json& json, Text::Alignment& out) {
    constexpr std::pair<std::string_view, Text::Alignment> kNames[] = {
        {"left", Text::Alignment::left}, {"center", Text::Alignment::center}, {"right", Text::Alignment::right}};
    return ReadNamedValue(json, out, kNames);
  }
};

void Text::DescribeFields(ComponentFields<Text>& fields) {
  DescribeGraphicFields(fields);
  fields.Field("text", &Text::SetText);
  // SetFontSize drops a size of 0 or below, so the earlier size stays, 48 at the start.
  fields.Field("fontSize", &Text::SetFontSize);
  fields.Field("alignment", &Text::SetAlignment);
}

}  // namespace engine
