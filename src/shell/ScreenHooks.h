// What every screen's factory hands its screen for the running application:
// the trace, the background music, the main layer and whether the manager is
// still there. Each call is a no-op once the manager is gone (program exit).
#pragma once

#include <string>

#include <json/value.h>

class VkLayer;

namespace janggi::shell {

void traceToApp(const std::string& kind, const Json::Value& fields);
bool appAlive();
void setBackgroundMusic(bool on);
void setMainLayer(VkLayer* layer);
// Clears the main layer only when it is still `layer`.
void clearMainLayer(VkLayer* layer);

}  // namespace janggi::shell
