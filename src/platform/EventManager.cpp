#include "platform/EventManager.h"

#include <cstdint>

#include "data/GameConfig.h"
#include "data/MiniJson.h"
#include "engine/core/Random.h"
#include "engine/core/Value.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/UserDefault.h"
#include "platform/PlatformManager.h"

EventManager* EventManager::mInstance = nullptr;
const char* const EventManager::kPath = "/appdata/event.php";
const char* const EventManager::kUserIDKey = "UserID";

EventManager* EventManager::getInstance()
{
    if (!mInstance) {
        mInstance = new EventManager();
        mInstance->autorelease();
        mInstance->retain(); // kept for the process
    }
    return mInstance;
}

void EventManager::PostEvent(const std::string& event, const std::string& label, const std::string& args)
{
    engine::ValueMap doc;
    doc["appname"] = engine::Value(GameConfig::getInstance()->Get("AnalyticsApp", "kestrafin"));
    doc["userid"] = engine::Value(getUserID());
    doc["channel"] = engine::Value(getChannel());
    doc["version"] = engine::Value(getVersion());
    doc["event"] = engine::Value(event);
    doc["label"] = engine::Value(label);
    doc["args"] = engine::Value(args);
    PostEventToNet(MiniJson::jsonEncode(doc));
}

std::string EventManager::BuildUrl(const std::string& host)
{
    // A host only: anything that could add a path, query, credentials or a
    // second line would send the event somewhere other than the endpoint.
    if (host.empty()) return "";
    for (unsigned char c : host) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                  c == '-' || c == ':' || c == '[' || c == ']';
        if (!ok) return "";
    }
    return "http://" + host + kPath;
}

std::string EventManager::EscapeFormValue(const std::string& text)
{
    // The server reads the body as a form: '&' would start another field, '+' would
    // read as a space and '%' as the start of an escape. A document without them is
    // sent exactly as the codec wrote it.
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '%')
            out += "%25";
        else if (c == '&')
            out += "%26";
        else if (c == '+')
            out += "%2B";
        else
            out += c;
    }
    return out;
}

void EventManager::PostEventToNet(const std::string& json)
{
    if (!PlatformManager::GetCanPostData()) return;
    std::string url = BuildUrl(GameConfig::getInstance()->Get("AnalyticsHost", ""));
    if (url.empty()) return;

    std::string body = "jsonvalue=" + EscapeFormValue(json);
    auto* request = new engine::HttpRequest();
    request->setUrl(url);
    request->setRequestType(engine::HttpRequest::Type::POST);
    request->setRequestData(body.data(), body.size());
    request->setTimeout(kTimeout);
    request->setResponseCallback(
        [this](engine::HttpClient* client, engine::HttpResponse* response) { HttpR(client, response); });
    engine::HttpClient::getInstance()->send(request); // the client keeps its own reference
    request->release();
}

void EventManager::HttpR(engine::HttpClient*, engine::HttpResponse*) {}

std::string EventManager::getUserID()
{
    engine::UserDefault* store = engine::UserDefault::getInstance();
    std::string id = store->getStringForKey(kUserIDKey, "");
    if (id.empty()) id = PlatformManager::GetDeviceID();
    if (id.empty()) {
        // Not from the game's sequence: a first launch would lay out its battles otherwise than the
        // next, and two installs given one seed would share an id.
        engine::RandomSequence letters(std::random_device{}());
        for (int i = 0; i < 16; ++i)
            id += RndChar(letters);
        store->setStringForKey(kUserIDKey, id);
        store->flush();
    }
    return id;
}

std::string EventManager::getChannel()
{
    return PlatformManager::GetChannel();
}
std::string EventManager::getVersion()
{
    return PlatformManager::GetVersion();
}

char EventManager::RndChar(engine::RandomSequence& from)
{
    // 26 * 165191049 is the largest multiple of 26 that fits in 32 bits.
    const uint32_t kBucket = 165191049u;
    const uint32_t kLimit = 26u * kBucket;
    uint32_t draw;
    do {
        draw = from.next();
    } while (draw >= kLimit);
    return static_cast<char>('a' + draw / kBucket);
}
