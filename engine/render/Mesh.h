#pragma once

// Mesh data lives in engine/geometry, below both physics and the renderer; code that builds meshes to draw may
// still name it here.
#include "engine/geometry/Mesh.h"
