#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/net/ArgCodec.h"

namespace Engine::Net {

class NetworkBehaviour;
class SyncVarList;

// A synchronised variable's untyped face, used by the behaviour's default
// state writer and reader.
class SyncVarBase {
public:
    virtual ~SyncVarBase() = default;
    virtual void Write(NetworkWriter& w) const = 0;
    // Decodes a value into a pending slot without touching the variable, so a
    // damaged state message changes nothing.
    virtual void ReadPending(NetworkReader& r) = 0;
    virtual void ApplyPending(bool runHandler) = 0;
    virtual void DropPending() = 0;

protected:
    SyncVarBase() = default;
    // A copy (a cloned template) belongs to no behaviour until it registers.
    SyncVarBase(const SyncVarBase&) {}
    SyncVarBase& operator=(const SyncVarBase&) { return *this; }

    bool RunsHandlerOnSet() const;
    void MarkDirty() const;

    NetworkBehaviour* owner_ = nullptr;
    uint32_t bit_ = 0;
    bool inHandler_ = false;

    friend class SyncVarList;
};

// A value the host owns and every client mirrors. Setting it marks its dirty
// bit only when the value changes; on the host a set also runs the change
// handler once (before storing). On a client a received update goes to the
// handler instead of being stored, so the handler decides what is kept.
template <class T>
class SyncVar final : public SyncVarBase {
public:
    using Handler = std::function<void(const T&)>;

    SyncVar() = default;
    SyncVar(T initial) : value_(std::move(initial)) {}
    SyncVar(const SyncVar& o) : SyncVarBase(o), value_(o.value_) {}
    SyncVar& operator=(const SyncVar& o) {
        Set(o.value_);
        return *this;
    }
    SyncVar& operator=(const T& v) {
        Set(v);
        return *this;
    }

    const T& Get() const { return value_; }
    operator const T&() const { return value_; }

    void Set(const T& v) {
        if (handler_ && !inHandler_ && RunsHandlerOnSet()) {
            inHandler_ = true;
            handler_(v);
            inHandler_ = false;
        }
        if (value_ == v) return;
        value_ = v;
        MarkDirty();
    }

    void Write(NetworkWriter& w) const override { ArgCodec<T>::Write(w, value_); }
    void ReadPending(NetworkReader& r) override { pending_ = ArgCodec<T>::Read(r); }
    void ApplyPending(bool runHandler) override {
        if (!pending_) return;
        T v = std::move(*pending_);
        pending_.reset();
        if (runHandler && handler_) {
            inHandler_ = true;
            handler_(v);
            inHandler_ = false;
        } else {
            value_ = std::move(v);
        }
    }

    void DropPending() override { pending_.reset(); }

private:
    friend class SyncVarList;
    T value_{};
    std::optional<T> pending_;
    Handler handler_;
};

// The synchronised variables of one behaviour in declared order; variable i
// owns dirty bit 1 << i.
class SyncVarList {
public:
    static constexpr size_t MaxVars = 32;

    template <class T>
    SyncVarList& Add(SyncVar<T>& var, typename SyncVar<T>::Handler handler = {}) {
        if (vars_.size() >= MaxVars) return *this;
        var.owner_ = owner_;
        var.bit_ = 1u << vars_.size();
        var.handler_ = std::move(handler);
        vars_.push_back(&var);
        return *this;
    }
    size_t size() const { return vars_.size(); }
    SyncVarBase& operator[](size_t i) const { return *vars_[i]; }
    uint32_t AllBits() const {
        return vars_.size() >= 32 ? 0xFFFFFFFFu : ((1u << vars_.size()) - 1u);
    }

private:
    friend class NetworkBehaviour;
    explicit SyncVarList(NetworkBehaviour* owner) : owner_(owner) {}
    NetworkBehaviour* owner_;
    std::vector<SyncVarBase*> vars_;
};

}  // namespace Engine::Net
