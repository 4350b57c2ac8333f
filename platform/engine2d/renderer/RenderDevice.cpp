/*
 * Holds the process's current device and passes the release of dead textures' and programs'
 * handles to it.
 */
#include "engine2d/renderer/RenderDevice.h"

#include "engine2d/renderer/RenderQueue.h"

namespace e2d {
namespace {

RenderDevice*& currentDevice() {
    static RenderDevice* device = nullptr;
    return device;
}

}  // namespace

RenderDevice::~RenderDevice() {
    // Clears the pointer only if it is this device, so destroying an old one leaves its successor
    // current.
    if (currentDevice() == this) currentDevice() = nullptr;
}

RenderDevice* RenderDevice::current() { return currentDevice(); }

void RenderDevice::setCurrent(RenderDevice* device) { currentDevice() = device; }

void RenderDevice::releaseTextureHandle(unsigned int handle) {
    // Without a device, or with handle 0, there is nothing to delete, so objects may outlive the
    // device.
    if (currentDevice() != nullptr && handle != 0) currentDevice()->deleteTexture(handle);
}

void RenderDevice::releaseProgramHandle(unsigned int handle) {
    if (currentDevice() != nullptr && handle != 0) currentDevice()->deleteProgram(handle);
}

void HeadlessDevice::render(const RenderQueue& queue, const FrameSetup&) {
    // Takes the count from the queue without drawing anything.
    lastDrawCalls_ = queue.drawCallCount();
    ++frames_;
}

}  // namespace e2d
