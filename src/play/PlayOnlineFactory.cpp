/*
 * Assembles the online node from the application's services: the link to the opponent, the way to
 * the dispatcher and the way to the controller. `makeOnlineNode` comes first; its listener finds a
 * controller only after `attachOnline` has given the node a parent.
 */
#include "play/PlayOnlineFactory.h"

#include <memory>

#include "base/Log.h"
#include "engine2d/scene/Scene.h"
#include "online/OnlineMatchLink.h"
#include "online/PhotonManager.h"
#include "play/PlayOnline.h"
#include "play/PlayScene.h"
#include "shell/AppManager.h"

namespace play {

PlayOnlineNode* makeOnlineNode(OnlineTrace trace) {
    AppManager* app = AppManager::sharedAppManager();
    janggi::online::GameServices* services = app->getGameServices();
    if (services == nullptr) {
        JLOG_WARN("play", "no game services: the online match has no opponent link");
        return nullptr;
    }
    auto link = std::make_unique<janggi::online::OnlineMatchLink>(
        *janggi::online::PhotonManager::getInstance(), *services);
    PlayOnlineNode* node = PlayOnlineNode::create(
        []() -> janggi::online::VkPlayGameDispatcher* {
            // Asked for at each call and allowed to be null, which `PlayOnlineNode` accepts when
            // it registers or detaches.
            AppManager* manager = AppManager::peekSharedAppManager();
            return manager != nullptr ? &manager->getDispatcher() : nullptr;
        },
        std::move(link), {}, std::move(trace));
    if (node == nullptr) return nullptr;
    // The controller of the play screen beside the node in its scene.
    node->listener().setSolver([node]() -> StageSolver* {
        // The lookup needs the node itself, so it is set after creation. Capturing the raw pointer
        // works because the listener holding this function is a member of that node. Without a
        // parent or a `PlayScene` sibling it yields null.
        e2d::Node* scene = node->getParent();
        if (scene == nullptr) return nullptr;
        for (e2d::Node* child : scene->getChildren()) {
            if (auto* screen = dynamic_cast<PlayScene*>(child)) return screen->solver();
        }
        return nullptr;
    });
    return node;
}

void attachOnline(e2d::Scene* scene, PlayOnlineNode* node) {
    if (scene == nullptr || node == nullptr) return;
    scene->addChild(node);
}

}  // namespace play
