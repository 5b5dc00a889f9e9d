package com.vornek.kestrafin;

/**
 * Test stand-in with the activity's name but no static CallAndroid(String) returning String:
 * only near misses, none of which the bridge may take.
 */
public class AppActivity {
    public String CallAndroid(String query) { // not static
        return "instance";
    }

    public static Object CallAndroid(Object query) { // other parameter and return types
        return "object";
    }

    public static String callAndroid(String query) { // other case
        return "lower case";
    }
}
