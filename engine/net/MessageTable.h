#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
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

// One command or remote call, declared once: its wire name ("CmdShowController",
// "RpcOnTimeOut": the prefix gives the kind), the id the protocol lists for
// it, and the body the receiving device runs. A class lists its messages in
// one DeclareMessages; the ids are hashed from "Class:Cmd:Name" at compile
// time and must equal the listed ones, so a rename cannot move a wire id
// unnoticed.
template <auto Body>
struct Message;
template <class T, class... P, void (T::*Body)(P...)>
struct Message<Body> {
    using Class = T;
    std::string_view name;
    uint32_t listedId;
    consteval Message(std::string_view name_, uint32_t listedId_)
        : name(name_), listedId(listedId_) {}
};

template <class... M>
class MessageList {
public:
    consteval MessageList(std::string_view className, M... messages)
        : className_(className), names_{messages.name...} {
        const uint32_t listed[] = {messages.listedId...};
        for (size_t i = 0; i < sizeof...(M); ++i) {
            std::string_view name = names_[i];
            if (name.starts_with("Cmd"))
                kinds_[i] = MessageKind::Command;
            else if (name.starts_with("Rpc"))
                kinds_[i] = MessageKind::Rpc;
            else
                throw "a message name starts with Cmd or Rpc";
            ids_[i] = kinds_[i] == MessageKind::Command ? MessageId::Command(className, name)
                                                        : MessageId::Rpc(className, name);
            if (ids_[i] != listed[i]) throw "the hashed id differs from the listed one";
            for (size_t j = 0; j < i; ++j)
                if (ids_[j] == ids_[i]) throw "two messages share an id";
        }
    }

    // The id and kind of the message whose body is Body.
    template <auto Body>
    constexpr uint32_t Id() const {
        return ids_[IndexOf<Body>()];
    }
    template <auto Body>
    constexpr MessageKind Kind() const {
        return kinds_[IndexOf<Body>()];
    }
    constexpr size_t size() const { return sizeof...(M); }

    // The class's table: the base class's messages and these. Called from
    // the class's Messages(), where the class is complete.
    const MessageTable& Table(const MessageTable& base) const {
        static const MessageTable table = Build(base);
        return table;
    }

private:
    template <auto Body>
    static constexpr size_t IndexOf() {
        constexpr bool match[] = {std::is_same_v<M, Message<Body>>...};
        for (size_t i = 0; i < sizeof...(M); ++i)
            if (match[i]) return i;
        throw "the body is not among the declared messages";
    }
    template <class T>
    struct BodyOf;
    template <auto Body>
    struct BodyOf<Message<Body>> {
        static constexpr auto value = Body;
    };

    MessageTable Build(const MessageTable& base) const {
        MessageTable table(std::string(className_), base);
        size_t i = 0;
        (Add<BodyOf<M>::value>(table, i++), ...);
        return table;
    }
    template <auto Body>
    void Add(MessageTable& table, size_t i) const {
        if (kinds_[i] == MessageKind::Command)
            table.Command<Body>(std::string(names_[i]));
        else
            table.Rpc<Body>(std::string(names_[i]));
    }

    std::string_view className_;
    std::string_view names_[sizeof...(M)];
    uint32_t ids_[sizeof...(M)] = {};
    MessageKind kinds_[sizeof...(M)] = {};
};

template <class... M>
consteval MessageList<M...> DeclareMessages(std::string_view className, M... messages) {
    return MessageList<M...>(className, messages...);
}

}  // namespace Engine::Net
