#pragma once

namespace niteiru {

// The one place where bitmap content and palettes are allocated and palettes
// released, so that an exhausted platform can be imitated and every palette
// accounted for. The program only reports here; whoever installs an observer
// (the tests) sees every report and may fail an allocation.
//
// The reports come from every thread that makes bitmaps: the interface
// thread and the search's worker threads, at the same time. The observer is
// called on the thread that allocates, and must take calls from several
// threads at once.
class ResourceSeam {
public:
    class Observer {
    public:
        virtual ~Observer() = default;
        // Before each allocation, on the allocating thread; may throw to fail it.
        virtual void allocating() = 0;
        virtual void paletteCreated() = 0;
        virtual void paletteReleased() = 0;
    };

    // The observer from now on; null for none. It must outlive its
    // installation, and be installed before any other thread allocates.
    static void setObserver(Observer* observer);

    // Called before every allocation of bitmap content or palette.
    static void allocate();

    // Called once for every palette made and every palette destroyed.
    static void paletteCreated();
    static void paletteReleased();
};

} // namespace niteiru
