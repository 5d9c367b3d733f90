#include "engine/render/TextMesh.h"

#include "engine/content/ComponentFields.h"

namespace engine {

void TextMesh::DescribeFields(ComponentFields<TextMesh>& fields) {
  fields.Field("text", &TextMesh::SetText);
  fields.Field("color", &TextMesh::SetColor);
}

}  // namespace engine
