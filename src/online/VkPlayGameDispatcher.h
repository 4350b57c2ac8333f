// The listener list and the dispatcher of the game-message queue: every text
// the host's game services or the online session queued is parsed, its "cmd"
// (any letter case) picks the operation, and every registered
// VkPlayGameListener gets it in order of registration. Sign-in and sign-out
// results also set the signed-in flag.
//
// Owner: the application manager (one for the game's life); tests build their
// own. Thread: main thread. A listener may add or remove listeners (itself
// included) while a text is dispatched: one removed is not called again for
// that text, one added hears from the next text on.
#pragma once

#include <string>
#include <vector>

#include "host/GameMessageQueue.h"
#include "online/VkPlayGameListener.h"

namespace janggi::online {

class VkPlayGameDispatcher {
  public:
    // Appends a listener not yet in the list.
    void addVkPlayGameListener(VkPlayGameListener* listener);
    void removeVkPlayGameListener(VkPlayGameListener* listener);
    const std::vector<VkPlayGameListener*>& getVkPlayGameListener() const { return m_listeners; }
    // Replaces the whole list (null entries are left out).
    void setVkPlayGameListener(std::vector<VkPlayGameListener*> listeners);

    // Dispatches one queued text; a text that is not a JSON object with a
    // text "cmd" is dropped without any listener being called.
    void VkPlayGameMessageEnd(const std::string& text);

    // The pump's one tick: handles at most the first text of `queue` under its
    // lock and drops the texts equal to it. True when a text was handled.
    bool pumpGameMessage(janggi::host::GameMessageQueue& queue);

    bool isSignedIn() const { return m_signedIn; }
    void setSignedIn(bool signedIn) { m_signedIn = signedIn; }

  private:
    template <typename Call>
    void forEachListener(Call call);

    std::vector<VkPlayGameListener*> m_listeners;
    bool m_signedIn = false;
};

}  // namespace janggi::online
