/*
 * Ties the HTTP client to the director's frames; the hook looks the client up each time, so it may
 * be destroyed or recreated meanwhile.
 */
#include "engine2d/network/HttpDispatch.h"

#include "engine2d/network/HttpClient.h"
#include "engine2d/scene/Director.h"

namespace e2d::network {

int attachHttpDispatch(Director& director) {
    return director.addFrameHook([] {
        if (HttpClient* client = HttpClient::peekInstance()) client->dispatchResponses();
    });
}

}  // namespace e2d::network
