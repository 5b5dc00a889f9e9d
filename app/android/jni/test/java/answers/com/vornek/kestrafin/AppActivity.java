package com.vornek.kestrafin;

/**
 * Test stand-in for the activity: a plain class with the activity's name and the bridge method's
 * signature, answering through the real {@link BridgeAnswers} with fixed facts, plus three
 * queries of its own that the bridge must survive.
 */
public class AppActivity {
    static final BridgeAnswers.Facts FACTS = new BridgeAnswers.Facts() {
        @Override
        public String channel() {
            return "test-channel";
        }

        @Override
        public String deviceId() {
            return "test-device-7";
        }

        @Override
        public String version() {
            return "9.8.7";
        }

        @Override
        public boolean canPostData() {
            return true;
        }
    };

    public static String CallAndroid(String query) {
        if ("Throw".equals(query)) {
            throw new IllegalStateException("asked to throw");
        }
        if ("Null".equals(query)) {
            return null;
        }
        if (query != null && query.startsWith("Echo:")) {
            return query.substring("Echo:".length());
        }
        return BridgeAnswers.answer(query, FACTS);
    }
}
