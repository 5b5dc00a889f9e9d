#pragma once
// Usage events: each becomes one small JSON document naming the application,
// the user, the channel and the version, posted fire-and-forget when the
// platform allows it. The user id is kept in the engine's key-value store.
#include <string>

#include "engine/core/Ref.h"

namespace engine {
class HttpClient;
class HttpResponse;
class RandomSequence;
} // namespace engine

class EventManager : public engine::Ref {
public:
    static EventManager* getInstance();
    static EventManager* mInstance;

    static const char* const kPath;         ///< "/appdata/event.php"
    static const char* const kUserIDKey;    ///< "UserID"
    static constexpr float kTimeout = 10.f; ///< seconds; the game never waits for it

    /// Builds the event document and hands its JSON text to PostEventToNet.
    void PostEvent(const std::string& event, const std::string& label, const std::string& args);
    /// POSTs "jsonvalue=" + EscapeFormValue(json) to the analytics host when posting is allowed.
    void PostEventToNet(const std::string& json);
    /// Response callback; the answer, success or failure, is ignored.
    void HttpR(engine::HttpClient* client, engine::HttpResponse* response);

    /// Stored id, else the device id (not stored), else 16 new letters (stored and flushed).
    std::string getUserID();
    std::string getChannel();
    std::string getVersion();

    /// One of "a".."z" drawn from from, without modulo bias.
    static char RndChar(engine::RandomSequence& from);
    /// "http://" + host + kPath, or "" when host could redirect the request elsewhere.
    static std::string BuildUrl(const std::string& host);
    /// text with '%', '&' and '+' percent-encoded (%25, %26, %2B), the three characters that
    /// would end or alter a form field; anything else is left as it is.
    static std::string EscapeFormValue(const std::string& text);

private:
    EventManager() = default;
};
