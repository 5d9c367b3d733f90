#pragma once

namespace engine {

class Template;

// Merges, at load, the plain looks of a template that never move apart into one mesh
// per material, so a machine, a burger or the finish arch is a few draw calls instead
// of one per part. A look is merged when it is a leaf object carrying a MeshRenderer
// (opaque, untextured, enabled) and at most colliders besides, that nothing in the
// template refers to: no field can move it or recolour it. The looks under one parent
// with the same material and shadow casting are drawn by one renderer, the parent's
// (added) when the parent draws nothing itself, else the first part's, with their
// meshes in its space and each part's colour per vertex. The parts stay, found by
// name, their colliders working and their bounds as they were, with their renderers off.
void MergeRigidLooks(Template& source);

}  // namespace engine
