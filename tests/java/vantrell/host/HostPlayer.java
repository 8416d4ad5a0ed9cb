package vantrell.host;

/**
 * Stands in for the host's player class: it holds the activity the game calls, and carries the
 * activity's answers to the game's scene objects through the native channel.
 */
public final class HostPlayer {
    public static Object currentActivity = new RecordingActivity();

    // Set by the native channel while it lives; read and used only under the class lock, which
    // the channel takes to clear it.
    private static long nativeHandle;

    private HostPlayer() {}

    public static synchronized void SendMessage(String object, String method, String arg) {
        if (nativeHandle != 0) nativeSendMessage(nativeHandle, object, method, arg);
    }

    private static native void nativeSendMessage(long handle, String object, String method, String arg);
}
