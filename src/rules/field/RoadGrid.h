#pragma once

#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/SceneObject.h"
#include "rules/field/GridPositionHash.h"

// The road grid: a grid position (column, row; whole numbers as floats, compared
// exactly) to what lies in the cell (Field).
using RoadGrid = std::unordered_map<engine::Vec2, engine::Ref<engine::SceneObject>, GridPositionHash>;
