/*
 * The hook looks the client up every frame, so clients may come and go while it stays attached.
 */
#include "HttpDispatch.h"

#include "Director.h"
#include "HttpClient.h"

namespace e2d::network {

int attachHttpDispatch(Director& director) {
    return director.addFrameHook([] {
        if (HttpClient* client = HttpClient::peekInstance()) client->dispatchResponses();
    });
}

}  // namespace e2d::network
