/*
 * Implements the request record as plain data: the constructor stores what it is given, CopyOf
 * turns empty texts into none, and the extra-info map exists only after something has been put in
 * it.
 */
#include "game/kez/KezRequestInfo.h"

namespace Kez {

namespace {
std::optional<std::string> NoneIfEmpty(const std::optional<std::string>& s) {
    if (!s || s->empty()) return std::nullopt;
    return s;
}
}  // namespace

RequestInfo::RequestInfo(int id_, std::optional<std::string> reqData_,
                         std::optional<std::string> resData_, ResponseDelegate resDelegate_)
    : id(id_),
      reqData(std::move(reqData_)),
      resData(std::move(resData_)),
      resDelegate(std::move(resDelegate_)) {}

RequestInfo RequestInfo::CopyOf(const RequestInfo& other) {
    RequestInfo copy(other.id, NoneIfEmpty(other.reqData), NoneIfEmpty(other.resData),
                     other.resDelegate);
    copy.reqAddInfo = other.reqAddInfo;
    return copy;
}

bool RequestInfo::addRequestAddInfo(const std::string& key, const std::string& info) {
    if (!reqAddInfo) reqAddInfo.emplace();
    // emplace leaves an existing value untouched, so changing an entry means removing its key
    // first.
    return reqAddInfo->emplace(key, info).second;
}

void RequestInfo::removeRequestAddInfo(const std::string& key) {
    if (reqAddInfo) reqAddInfo->erase(key);
}

std::optional<std::string> RequestInfo::getRequestAddInfo(const std::string& key) const {
    if (!reqAddInfo) return std::nullopt;
    auto it = reqAddInfo->find(key);
    if (it == reqAddInfo->end()) return std::nullopt;
    return it->second;
}

void RequestInfo::Dispose() {
    // Frees the texts and the extra info; id and resDelegate keep their values.
    reqData.reset();
    resData.reset();
    reqAddInfo.reset();
}

}  // namespace Kez
