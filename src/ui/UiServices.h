// What the UI toolkit needs from the application: playing a sound effect by
// name, looking up a text of the string table, the full-screen factors
// (fx, fy) that keep a layer's aspect ratio under the stretched design
// resolution, and a notice when a popup opens or closes (the trace records
// it). The shell installs them at launch; until then sounds are silent, texts
// are empty and the factors are 1.
//
// Main thread only.
#pragma once

#include <functional>
#include <string>

class PopLayer;

namespace ui {

struct UiServices {
    // Returns the engine's effect id, 0 when nothing was played.
    std::function<int(const std::string& name)> playSoundEffect;
    // The text of a string-table key, empty when the key is missing.
    std::function<std::string(const std::string& key)> getString;
    // Called when a popup enters the screen (opened = true) and when it leaves.
    std::function<void(const PopLayer& popup, bool opened)> popupChanged;
    float fx = 1.0f;
    float fy = 1.0f;
};

void setUiServices(UiServices services);
const UiServices& uiServices();
// Changes only the full-screen factors (frame-size changes).
void setFullScreenFactors(float fx, float fy);

// The hooks, safe to call when nothing is installed.
int playSound(const std::string& name);
std::string getString(const std::string& key);
// A string-table text with every "|" turned into a line break.
std::string getDisplayString(const std::string& key);

}  // namespace ui
