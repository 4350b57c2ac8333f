/*
 * Registers the frame hook; the client is looked up on each run, not held.
 */
#include "HttpDispatch.h"

#include "Director.h"
#include "HttpClient.h"

namespace e2d::sdl {

int installHttpResponseDispatch() {
    return Director::getInstance().addFrameHook(
        [] { network::HttpClient::getInstance().dispatchResponses(); });
}

}  // namespace e2d::sdl
