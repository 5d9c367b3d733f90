/*
 * Keeps the live set in step with the component's life, joining in Awake and leaving in OnDestroy,
 * and takes text and colour from content.
 */
#include "engine/render/TextMesh.h"

#include "engine/content/ComponentFields.h"
#include "engine/scene/LiveSet.h"

namespace engine {

void TextMesh::Awake() { LiveSet<TextMesh>::Join(this); }

void TextMesh::OnDestroy() { LiveSet<TextMesh>::Leave(this); }

void TextMesh::DescribeFields(ComponentFields<TextMesh>& fields) {
  fields.Field("text", &TextMesh::SetText);
  fields.Field("color", &TextMesh::SetColor);
}

}  // namespace engine
