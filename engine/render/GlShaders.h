#pragma once

#include <string>

namespace glintmoor {

// The GLSL ES 3.00 sources of the renderer's two programs: lit and unlit solid meshes, and
// flat camera-facing geometry (lines, particles, sprites, beams and the interface overlay).
class GlShaders {
public:
    static const char* const meshVertex;
    static const char* const meshFragment;
    static const char* const flatVertex;
    // Built once per drawing mode, so that pictures never pay for the beams' noise: 0 pictures
    // and plain colour, 1 line beams, 2 particle beams.
    static std::string flatFragment(int mode);
    static const char* const flatFragmentBody;
};

}  // namespace glintmoor
