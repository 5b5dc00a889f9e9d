#pragma once
// Shared set-up for the platform tests: a headless harness with its own
// writable folder, a fresh key-value store, settings given as text, and the
// bridge and HTTP hooks put back afterwards.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/GameConfig.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/UserDefault.h"
#include "support/Harness.h"

namespace platformtest {

struct SentRequest {
    std::string url;
    std::string body;
    engine::HttpRequest::Type type;
    std::vector<std::string> headers;
    float timeout;
};

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::JavaBridge::setHandler(nullptr);
        engine::UserDefault::destroyInstance(); // read from this test's writable folder
        engine::HttpClient::getInstance()->setSendHook([this](engine::HttpRequest* r) {
            mSent.push_back(
                {r->getUrl(), r->getRequestData(), r->getRequestType(), r->getHeaders(), r->getTimeout()});
            return true;
        });
    }
    void TearDown() override
    {
        engine::HttpClient::getInstance()->setSendHook(nullptr);
        engine::JavaBridge::setHandler(nullptr);
        engine::UserDefault::destroyInstance();
        GameConfig::getInstance()->Reload();
    }
    /// Settings as the ini file would hold them.
    static void Settings(const std::string& text) { GameConfig::getInstance()->LoadFromText(text); }
    /// The bridge answers from a table; unknown queries get "".
    void Answers(const std::map<std::string, std::string>& answers)
    {
        engine::JavaBridge::setHandler(
            [answers, this](const std::string& cls, const std::string& method, const std::string& arg) {
                mCalls.push_back(cls + "." + method + "(" + arg + ")");
                auto it = answers.find(arg);
                return it == answers.end() ? std::string() : it->second;
            });
    }

    kftest::Harness mHarness;
    std::vector<SentRequest> mSent;
    std::vector<std::string> mCalls;
};

} // namespace platformtest
