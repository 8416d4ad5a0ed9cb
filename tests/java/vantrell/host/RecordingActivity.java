package vantrell.host;

import java.util.ArrayList;
import java.util.List;

/**
 * An activity for tests: records every call the game makes, in order, and answers the calls
 * that have answers, either at once on the calling thread ("sync"), from a thread of its own
 * ("thread"), or not at all ("none").
 */
public class RecordingActivity {
    public static volatile String answerMode = "sync";

    private static final List<String> calls = new ArrayList<>();
    private static final List<Thread> answerThreads = new ArrayList<>();

    private static synchronized void record(String call) {
        calls.add(call + " @" + Thread.currentThread().getName());
    }

    public static void SetAnswerMode(String mode) { answerMode = mode; }

    /** The calls since the last take, one a line, each "Method(arg,...) @thread". */
    public static synchronized String TakeCalls() {
        String s = String.join("\n", calls);
        calls.clear();
        return s;
    }

    /** Waits until every answer thread started so far has sent its answers. */
    public static String JoinAnswerThreads() throws InterruptedException {
        List<Thread> threads;
        synchronized (answerThreads) {
            threads = new ArrayList<>(answerThreads);
            answerThreads.clear();
        }
        for (Thread t : threads) t.join();
        return Integer.toString(threads.size());
    }

    private static void answer(String... methodArgPairs) {
        Runnable send = () -> {
            for (int i = 0; i + 1 < methodArgPairs.length; i += 2)
                HostPlayer.SendMessage("GameBridge", methodArgPairs[i], methodArgPairs[i + 1]);
        };
        switch (answerMode) {
            case "sync":
                send.run();
                break;
            case "thread": {
                Thread t = new Thread(send, "answer");
                synchronized (answerThreads) {
                    answerThreads.add(t);
                }
                t.start();
                break;
            }
            default:
                break;
        }
    }

    public static void ShowVedioAd() {
        record("ShowVedioAd()");
        // Closed before the reward is reported: the bridge must still pay once, after closing.
        answer("VedioComplete", "1", "VedioComplete", "0");
    }

    public static void ShowInserAd() {
        record("ShowInserAd()");
        answer("InserComplete", "1");
    }

    public static void ShowBannerAd() { record("ShowBannerAd()"); }

    public static void HideBannerAd() { record("HideBannerAd()"); }

    public static String IsCanPlayVedio() {
        record("IsCanPlayVedio()");
        return "no";
    }

    public static void TDTriggerEvent(String eventName, String paraName) {
        record("TDTriggerEvent(" + eventName + "," + paraName + ")");
    }

    public static void TDStartMission(String eventName) { record("TDStartMission(" + eventName + ")"); }

    public static void TDMissionFailed(String eventName) { record("TDMissionFailed(" + eventName + ")"); }

    public static void FBShare(String url) {
        record("FBShare(" + url + ")");
        answer("ShareSuccess", "");
    }

    /** Answers with a burst of numbered messages from several threads at once. */
    public static void Burst(String threads, String perThread) {
        record("Burst(" + threads + "," + perThread + ")");
        int n = Integer.parseInt(threads);
        int m = Integer.parseInt(perThread);
        for (int t = 0; t < n; ++t) {
            final int id = t;
            Thread th = new Thread(() -> {
                for (int i = 0; i < m; ++i) HostPlayer.SendMessage("Probe", "Burst", id + ":" + i);
            }, "burst-" + t);
            synchronized (answerThreads) {
                answerThreads.add(th);
            }
            th.start();
        }
    }

    /** Echoes its argument back as an answer, on the calling thread. */
    public static void Echo(String text) {
        record("Echo(" + text + ")");
        HostPlayer.SendMessage("Probe", "Echo", text);
    }

    public static void Fail() { throw new IllegalStateException("refused"); }
}
