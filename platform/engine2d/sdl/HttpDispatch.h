// Hands the HTTP client's finished responses to their callbacks once per
// frame, on the main thread, through a Director frame hook. The desktop host
// installs it at launch.
#pragma once

namespace e2d::sdl {

// Returns the frame hook's id (for Director::removeFrameHook).
int installHttpResponseDispatch();

}  // namespace e2d::sdl
