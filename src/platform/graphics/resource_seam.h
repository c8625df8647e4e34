#pragma once

namespace niteiru {

// The one place where bitmap content and palettes are allocated and palettes
// released, so that an exhausted platform can be imitated and every palette
// accounted for. The program only reports here; what tests read and arm is in
// resource_seam_testing.h.
class ResourceSeam {
public:
    // Called before every allocation of bitmap content or palette; throws
    // EOutOfResources("Out of system resources") when an armed failure is due.
    static void allocate();

    // Called once for every palette made and every palette destroyed.
    static void paletteCreated();
    static void paletteReleased();
};

} // namespace niteiru
