#include "engine/task/Task.h"

#include "engine/core/Log.h"

namespace engine::detail {

namespace {
PromiseBase* g_head = nullptr;
size_t g_live = 0;
} // namespace

void LogUnobserved(const std::exception_ptr& error) {
    Log::Error(DescribeError(error));
}

void OwnerCheck::ThrowIfOwnerGone() const {
    if (waiter_ != nullptr && waiter_->OwnerGone()) {
        throw MissingReferenceError("the object this task belongs to was destroyed while it waited");
    }
}

PromiseBase::PromiseBase() {
    next = g_head;
    if (g_head != nullptr) {
        g_head->prev = this;
    }
    g_head = this;
    linked = true;
    ++g_live;
}

PromiseBase::~PromiseBase() {
    Unlink();
    --g_live;
}

void PromiseBase::Unlink() {
    if (!linked) {
        return;
    }
    if (prev != nullptr) {
        prev->next = next;
    } else {
        g_head = next;
    }
    if (next != nullptr) {
        next->prev = prev;
    }
    prev = next = nullptr;
    linked = false;
}

std::coroutine_handle<> PromiseBase::Finish(PromiseBase& promise) noexcept {
    // A finished frame needs no cleanup at shutdown: its holder or its awaiter frees it, or it frees itself
    // below.
    promise.Unlink();
    if (promise.continuation) {
        return promise.continuation;
    }
    if (promise.detached) {
        if (promise.error) {
            LogUnobserved(promise.error);
        }
        promise.self.destroy();
    }
    return std::noop_coroutine();
}

void PromiseBase::DestroyAllSuspended() {
    // Destroying a frame may free child frames too (through the tasks it holds); always take the head anew.
    while (g_head != nullptr) {
        PromiseBase* promise = g_head;
        promise->Unlink();
        if (promise->holder != nullptr) {
            promise->orphan(promise->holder);
            promise->holder = nullptr;
        }
        promise->self.destroy();
    }
}

size_t PromiseBase::LiveCount() {
    return g_live;
}

} // namespace engine::detail
