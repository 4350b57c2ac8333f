/*
 * Turns one queued JSON text into calls on the registered listeners. The pump's tick passes the
 * text to the parser, the lower-cased command picks a branch, and the branch walks the list.
 * Sign-in branches set the flag before the walk, so a listener that asks during its call sees the
 * new state.
 */
#include "online/VkPlayGameDispatcher.h"

#include <algorithm>
#include <cctype>

#include "online/SessionMessages.h"

namespace janggi::online {

namespace {

std::string lowerCase(std::string text) {
    // `tolower` is undefined for negative values other than EOF, so bytes above 127 must pass
    // through unsigned char first.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A member as text; empty when it is absent or not a text.
std::string textMember(const Json::Value& object, const char* key) {
    // jsoncpp's `find` takes the key as a begin and end pointer and returns null when it is
    // absent. It needs an object, which the dispatcher checks beforehand.
    const Json::Value* value = object.find(key, key + std::char_traits<char>::length(key));
    return value != nullptr && value->isString() ? value->asString() : std::string();
}

}  // namespace

// Stores the bare pointer without taking ownership, so a listener must be removed before it is
// destroyed.
void VkPlayGameDispatcher::addVkPlayGameListener(VkPlayGameListener* listener) {
    if (listener == nullptr) return;
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end()) return;
    m_listeners.push_back(listener);
}

void VkPlayGameDispatcher::removeVkPlayGameListener(VkPlayGameListener* listener) {
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener),
                      m_listeners.end());
}

// Taking the vector by value keeps the entries alive through the clear, even when the caller
// passes this dispatcher's own list. Adding them one by one drops nulls and repeats: {a, null, a,
// b} becomes {a, b}.
void VkPlayGameDispatcher::setVkPlayGameListener(std::vector<VkPlayGameListener*> listeners) {
    m_listeners.clear();
    for (VkPlayGameListener* listener : listeners) addVkPlayGameListener(listener);
}

template <typename Call>
void VkPlayGameDispatcher::forEachListener(Call call) {
    // A listener may change the list from inside its call.
    const std::vector<VkPlayGameListener*> snapshot = m_listeners;
    for (VkPlayGameListener* listener : snapshot) {
        // The pointer is looked up in the live list before it is used, so a listener that an
        // earlier one removed and destroyed is never touched.
        if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end()) {
            continue;
        }
        call(*listener);
    }
}

void VkPlayGameDispatcher::VkPlayGameMessageEnd(const std::string& text) {
    Json::Value message;
    if (!parseJsonText(text, &message) || !message.isObject()) return;
    const Json::Value* cmdValue = message.find("cmd", "cmd" + 3);
    if (cmdValue == nullptr || !cmdValue->isString()) return;
    const std::string cmd = lowerCase(cmdValue->asString());
    // Codes are compared as texts: a numeric 0 reads as empty and matches no result below.
    const std::string code = textMember(message, "ret_code");

    // A code other than "0", "1" or "50001" leaves the flag alone and calls nobody.
    if (cmd == "googlelogin") {
        if (code == "0") {
            m_signedIn = true;
            forEachListener([](VkPlayGameListener& l) { l.onLoginSuccess(); });
        } else if (code == "1" || code == "50001") {
            m_signedIn = false;
            forEachListener([](VkPlayGameListener& l) { l.onLoginFail(); });
        }
    } else if (cmd == "googlelogout") {
        if (code == "0") {
            m_signedIn = false;
            forEachListener([](VkPlayGameListener& l) { l.onLogoutSuccess(); });
        } else if (code == "1" || code == "50001") {
            // A failed sign-out means the player is still signed in, so the flag becomes true
            // whatever it was before.
            m_signedIn = true;
            forEachListener([](VkPlayGameListener& l) { l.onLogoutFail(); });
        }
    } else if (cmd == "onerror") {
        const std::string rmsg = textMember(message, "rmsg");
        forEachListener([&](VkPlayGameListener& l) { l.onError(rmsg); });
    } else if (cmd == "gcminviteed") {
        forEachListener([](VkPlayGameListener& l) { l.onLoginInvited(); });
    } else if (cmd == "googleinviteed") {
        forEachListener([](VkPlayGameListener& l) { l.onInvited(); });
    } else if (cmd == "onmessage") {
        // A missing or non-text "rmsg" does not stop the call; listeners get an empty string.
        const std::string rmsg = textMember(message, "rmsg");
        forEachListener([&](VkPlayGameListener& l) { l.onMessage(rmsg); });
    } else if (cmd == "onsetdata") {
        const std::string rmsg = textMember(message, "rmsg");
        forEachListener([&](VkPlayGameListener& l) { l.onSetData(rmsg); });
    }
}

// The result comes from the queue, so it is true even for a text that the dispatch drops.
bool VkPlayGameDispatcher::pumpGameMessage(janggi::host::GameMessageQueue& queue) {
    return queue.handleFirst([this](const std::string& text) { VkPlayGameMessageEnd(text); });
}

}  // namespace janggi::online
