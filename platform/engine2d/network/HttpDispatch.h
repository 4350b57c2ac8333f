// Delivers HTTP responses on the main thread through the engine's frame loop:
// a director frame hook that, every frame after the scheduler, runs the
// callbacks of the process's HttpClient (when one exists).
//
// The game attaches it once at start-up on the main thread, after the
// director exists; the hook lives as long as that director.
#pragma once

namespace e2d {
class Director;
}

namespace e2d::network {

// Returns the frame hook's id (for Director::removeFrameHook).
int attachHttpDispatch(Director& director);

}  // namespace e2d::network
