// The frame loop: the clocks, the phases in their fixed order and the systems' passes over them.
#include "engine/core/CallGuarded.h"
#include "engine/core/Runtime.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
int64_t ToNanos(double seconds) {
    return std::llround(seconds * 1e9);
}
} // namespace

void Runtime::StepFrame() {
    RunFrame(settings_.headlessFrameSeconds);
}

void Runtime::StepFrame(double unscaledSeconds) {
    RunFrame(std::max(0.0, unscaledSeconds));
}

void Runtime::StepFrames(int count) {
    for (int i = 0; i < count; ++i) {
        StepFrame();
    }
}

void Runtime::StepSeconds(double gameSeconds) {
    const int64_t target = clock_.gameTimeNs + ToNanos(gameSeconds);
    while (clock_.gameTimeNs < target) {
        if (clock_.timeScale <= 0.0f) {
            throw InvalidOperationError("game time does not advance while the time scale is 0");
        }
        StepFrame();
    }
}

void Runtime::SetTimeScale(float scale) {
    if (!(scale >= 0.0f) || std::isinf(scale)) {
        throw ArgumentError("the time scale must be finite and not negative");
    }
    clock_.timeScale = scale;
    PublishClock();
}

void Runtime::PublishClock() const {
    if (current_ == this) {
        currentClock_ = clock_;
    }
}

template <typename Call>
void Runtime::EachSystem(SystemHook hook, Call call) {
    const SystemHookMask bit = HookBit(hook);
    if ((hooksInUse_ & bit) == 0) {
        return;
    }
    // A hook may add a system, which takes part in this same pass: it lands at its declared place, so the
    // walk starts over and skips the systems this pass has already called.
    const uint64_t pass = ++systemPass_;
    size_t i = 0;
    while (i < systems_.size()) {
        if (systems_[i].pass == pass || (systems_[i].hooks & bit) == 0) {
            ++i;
            continue;
        }
        systems_[i].pass = pass;
        EngineSystem& system = *systems_[i].system;
        const size_t count = systems_.size();
        CallGuarded([&] { call(system); });
        i = systems_.size() == count ? i + 1 : 0;
    }
}

void Runtime::RunFrame(double unscaledSeconds) {
    ++clock_.frame;
    clock_.unscaledDeltaTime = static_cast<float>(unscaledSeconds);
    clock_.realTimeNs += ToNanos(unscaledSeconds);
    const double scaled =
        std::min(unscaledSeconds, static_cast<double>(settings_.maximumDeltaTime)) * clock_.timeScale;
    clock_.deltaTime = static_cast<float>(scaled);
    clock_.gameTimeNs += ToNanos(scaled);
    PublishClock();
    scheduler_.BeginFrame(clock_.frame, clock_.gameTimeNs, clock_.realTimeNs);

    EachSystem(SystemHook::Input, [](EngineSystem& s) { s.OnInput(); });
    fixedAccumulator_ += scaled;
    RunFixedSteps();
    RunStarts();
    RunStep<&Component::Update>(FrameStep::Update);
    scheduler_.RunDue();
    EachSystem(SystemHook::AfterUpdate, [](EngineSystem& s) { s.OnAfterUpdate(); });
    RunStep<&Component::LateUpdate>(FrameStep::LateUpdate);
    EachSystem(SystemHook::Draw, [](EngineSystem& s) { s.OnDraw(); });
    EndOfFrame();
}

template <void (Component::*Call)()>
void Runtime::RunStep(FrameStep step) {
    // The walk holds the list's bounds for as long as the list stands still, as a plain loop would. A step
    // may add components (appended, not started, so not running), which can move the list, or load a scene
    // at once, which compacts it: after such a call the walk takes the bounds again and goes on from the
    // next index.
    const std::vector<StepLists::Entry>& list = steps_.List(step);
    size_t next = 0;
    while (next < list.size()) {
        const uint32_t revision = steps_.Revision();
        const StepLists::Entry* const first = list.data();
        const StepLists::Entry* const end = first + list.size();
        const StepLists::Entry* entry = first + next;
        for (; entry != end; ++entry) {
            if (entry->Runs()) {
                Component& component = entry->Running();
                CallGuarded([&] { (component.*Call)(); });
                if (steps_.Revision() != revision) {
                    ++entry;
                    break;
                }
            }
        }
        next = static_cast<size_t>(entry - first);
    }
}

void Runtime::RunFixedSteps() {
    const double step = settings_.fixedDeltaTime;
    // Never more than a few steps in one frame, so a slow frame cannot snowball.
    constexpr int kMaxStepsPerFrame = 8;
    int steps = 0;
    while (fixedAccumulator_ >= step && steps < kMaxStepsPerFrame) {
        fixedAccumulator_ -= step;
        ++steps;
        inFixedStep_ = true;
        RunStep<&Component::FixedUpdate>(FrameStep::FixedUpdate);
        const float fixedDeltaTime = settings_.fixedDeltaTime;
        EachSystem(SystemHook::Simulate, [fixedDeltaTime](EngineSystem& s) { s.OnSimulate(fixedDeltaTime); });
        EachSystem(SystemHook::AfterSimulate, [](EngineSystem& s) { s.OnAfterSimulate(); });
        inFixedStep_ = false;
    }
    if (steps == kMaxStepsPerFrame) {
        fixedAccumulator_ = std::min(fixedAccumulator_, step);
    }
}

void Runtime::RunStarts() {
    // Components enabled by a first-frame step start in this same phase.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        c->startQueued_ = false;
        if (!c->started_ && !c->dead_ && c->IsActiveAndEnabled()) {
            c->started_ = true;
            RefreshRuns(*c);
            CallGuarded([&] { c->Start(); });
        }
    }
    startQueue_.clear();
}

void Runtime::EndOfFrame() {
    DestroyPending();
    FreeDestroyed();
    if (pendingLoad_ >= 0) {
        const int index = pendingLoad_;
        pendingLoad_ = -1;
        PerformSceneLoad(index);
    }
}

// ---------------------------------------------------------------- systems

EngineSystem& Runtime::AddSystem(std::unique_ptr<EngineSystem> system) {
    return AddSystem(std::move(system), kEverySystemHook);
}

EngineSystem& Runtime::AddSystem(std::unique_ptr<EngineSystem> system, SystemHookMask hooks) {
    const SystemOrder order = system->Order();
    hooksInUse_ |= hooks;
    // After every system of the same place, so that those keep the order they were added in.
    const auto place =
        std::upper_bound(systems_.begin(), systems_.end(), order,
                         [](SystemOrder o, const SystemEntry& entry) { return o < entry.order; });
    return *systems_.insert(place, SystemEntry{std::move(system), order, hooks})->system;
}

void Runtime::SystemsSeeScene(Scene& scene) {
    EachSystem(SystemHook::SceneBuilt, [&scene](EngineSystem& s) { s.OnSceneBuilt(scene); });
}

} // namespace engine
