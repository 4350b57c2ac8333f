/*
 * Keeps one process-wide set of application hooks and screen factors, which the functions below
 * read on each call; an unset hook gives 0 or an empty text.
 */
#include "ui/UiServices.h"

#include <utility>

namespace ui {

namespace {
UiServices& services() {
    // Built on first use, so calls made before setUiServices find the defaults.
    static UiServices instance;
    return instance;
}
}  // namespace

void setUiServices(UiServices installed) { services() = std::move(installed); }

const UiServices& uiServices() { return services(); }

void setFullScreenFactors(float fx, float fy) {
    services().fx = fx;
    services().fy = fy;
}

int playSound(const std::string& name) {
    const auto& hook = services().playSoundEffect;
    return hook ? hook(name) : 0;
}

std::string getString(const std::string& key) {
    const auto& hook = services().getString;
    return hook ? hook(key) : std::string();
}

std::string getDisplayString(const std::string& key) {
    std::string text = getString(key);
    for (char& c : text) {
        if (c == '|') c = '\n';
    }
    return text;
}

}  // namespace ui
