#include "engine/task/Task.h"

#include "engine/core/Log.h"
#include "engine/task/FreshBlocks.h"

#include <new>

namespace engine::detail {

namespace {

#ifndef RUNEWAKE_FRESH_BLOCKS
// Frames up to 4 KiB, in classes 64 bytes apart; larger ones are rare and go to the heap each time.
constexpr std::size_t kFrameGrain = 64;
constexpr std::size_t kLargestKeptFrame = 4096;

struct FreeFrame {
    FreeFrame* next;
};

// The free lists of one thread. At thread exit the kept frames go back to the heap; a frame that ends
// after that goes back at once.
struct FreeFrames {
    FreeFrame* heads[kLargestKeptFrame / kFrameGrain] = {};
    ~FreeFrames();
};
thread_local FreeFrames freeFrames;
thread_local bool freeFramesGone = false;

FreeFrames::~FreeFrames() {
    for (FreeFrame*& head : heads) {
        while (head != nullptr) {
            ::operator delete(std::exchange(head, head->next));
        }
    }
    freeFramesGone = true;
}

std::size_t FrameClass(std::size_t size) {
    return (size + kFrameGrain - 1) / kFrameGrain - 1;
}
#endif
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

void* PromiseBase::operator new(std::size_t size) {
#ifndef RUNEWAKE_FRESH_BLOCKS
    if (size <= kLargestKeptFrame && !freeFramesGone) {
        const std::size_t frameClass = FrameClass(size);
        if (FreeFrame* kept = freeFrames.heads[frameClass]) {
            freeFrames.heads[frameClass] = kept->next;
            return kept;
        }
        return ::operator new((frameClass + 1) * kFrameGrain);
    }
#endif
    return ::operator new(size);
}

void PromiseBase::operator delete(void* frame, std::size_t size) noexcept {
#ifndef RUNEWAKE_FRESH_BLOCKS
    if (size <= kLargestKeptFrame && !freeFramesGone) {
        FreeFrame*& head = freeFrames.heads[FrameClass(size)];
        head = ::new (frame) FreeFrame{head};
        return;
    }
#else
    (void)size;
#endif
    ::operator delete(frame);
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
