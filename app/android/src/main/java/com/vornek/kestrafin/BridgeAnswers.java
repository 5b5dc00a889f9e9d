package com.vornek.kestrafin;

/**
 * The answers of {@link AppActivity#CallAndroid}, apart from where the facts come from.
 * Plain Java (no Android classes), so it is compiled and run by the desktop tests too.
 */
public final class BridgeAnswers {
    /** The four facts the game asks for. Any of the texts may be null when the platform has none. */
    public interface Facts {
        String channel();

        String deviceId();

        String version();

        boolean canPostData();
    }

    private BridgeAnswers() {}

    /**
     * The answer to one query of the game, never null: "" for an unknown or null query.
     * Without facts (nothing has started yet) posting is refused: the game reads an empty
     * answer to "GetCanPostData" as "allowed", so this side must say "false" itself.
     */
    public static String answer(String query, Facts facts) {
        if (query == null) {
            return "";
        }
        if (facts == null) {
            return "GetCanPostData".equals(query) ? "false" : "";
        }
        switch (query) {
            case "GetChannel":
                return text(facts.channel());
            case "GetDeviceID":
                return text(facts.deviceId());
            case "GetVersion":
                return text(facts.version());
            case "GetCanPostData":
                return facts.canPostData() ? "true" : "false";
            default:
                return "";
        }
    }

    private static String text(String s) {
        return s == null ? "" : s;
    }
}
