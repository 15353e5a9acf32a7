#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <unordered_map>

#include "engine/net/ArgCodec.h"
#include "engine/net/MessageId.h"

namespace Engine::Net {

class NetworkBehaviour;

enum class MessageKind { Command, Rpc };

// The commands and remote calls one networked class answers, by message id.
// Built once per class (a function-local static) and never changed after, so
// two Worlds in one process can share it. A derived class starts from its base
// class's table and adds its own messages.
class MessageTable {
public:
    // Decodes the arguments and runs the body; false (nothing run) when the
    // arguments are malformed or the behaviour is not of the handler's class.
    using Invoker = bool (*)(NetworkBehaviour& target, NetworkReader& args, std::string& error);

    struct Entry {
        uint32_t id = 0;
        MessageKind kind = MessageKind::Command;
        std::string name;       // "CmdShowEmoticon"
        std::string className;  // "Player"
        Invoker invoke = nullptr;
    };

    explicit MessageTable(std::string className) : className_(std::move(className)) {}
    MessageTable(std::string className, const MessageTable& base)
        : className_(std::move(className)), entries_(base.entries_) {}

    // Registers the body of a command or remote call under the id hashed from
    // this table's class name and `name`.
    template <auto Method>
    MessageTable& Command(std::string name) {
        return Add<Method>(MessageKind::Command, std::move(name));
    }
    template <auto Method>
    MessageTable& Rpc(std::string name) {
        return Add<Method>(MessageKind::Rpc, std::move(name));
    }

    const Entry* Find(uint32_t id) const {
        auto it = entries_.find(id);
        return it == entries_.end() ? nullptr : &it->second;
    }
    const std::string& className() const { return className_; }
    size_t size() const { return entries_.size(); }

private:
    template <auto Method>
    struct Body;
    template <class T, class... P, void (T::*Method)(P...)>
    struct Body<Method> {
        static bool Invoke(NetworkBehaviour& target, NetworkReader& r, std::string& error);
    };

    template <auto Method>
    MessageTable& Add(MessageKind kind, std::string name);

    std::string className_;
    std::unordered_map<uint32_t, Entry> entries_;
};

// Instantiated in the networked class's own table, where T is complete.
template <class T, class... P, void (T::*Method)(P...)>
bool MessageTable::Body<Method>::Invoke(NetworkBehaviour& target, NetworkReader& r,
                                        std::string& error) {
    T* self = dynamic_cast<T*>(&target);
    if (!self) {
        error = "handler class does not match the object";
        return false;
    }
    auto args = ArgList<P...>::Read(r);
    if (!r.ExpectEnd()) {
        error = r.Error();
        return false;
    }
    std::apply([&](auto&... a) { (self->*Method)(a...); }, args);
    return true;
}

template <auto Method>
MessageTable& MessageTable::Add(MessageKind kind, std::string name) {
    uint32_t id = kind == MessageKind::Command ? MessageId::Command(className_, name)
                                               : MessageId::Rpc(className_, name);
    entries_[id] = Entry{id, kind, std::move(name), className_, &Body<Method>::Invoke};
    return *this;
}

}  // namespace Engine::Net
