#pragma once

namespace engine {

class Template;

// Merges, at load, the plain looks of a template that never move apart into one mesh
// per material, so a machine, a burger or the finish arch is a few draw calls instead
// of one per part. A look is merged when it is a leaf object carrying only a
// MeshRenderer (opaque, untextured, enabled) that nothing in the template refers to:
// nothing can move it, recolour it or find it. The looks under one parent with the same
// material and shadow casting become the first one's renderer with a mesh in the
// parent's space (each part's colour kept per vertex); the others are dropped.
void MergeRigidLooks(Template& source);

}  // namespace engine
