/*
 * Builds an Android send intent through the Java bridge, one call at a time, and starts it from
 * the player's current activity. The calls are made whether or not a Java backend is present; only
 * afterwards does the bridge's live state decide whether the invitation also goes to the clipboard
 * with a toast.
 */
#include "progression/share.h"

#include <string>

#include "platform/core/application.h"
#include "platform/core/event_log.h"
#include "platform/core/registry.h"
#include "platform/packages/java_bridge.h"
#include "platform/packages/store_page.h"

using namespace bb;

namespace brumbolt {

// No chooser: the intent goes straight to the activity and the phone offers its apps.
void share::shareus() {
    const std::string address = StorePage::Address();
    EventLog::Record("share", address);
    const JavaRef intentClass = JavaBridge::FindClass("android.content.Intent");
    const JavaRef intent = JavaBridge::NewObject(intentClass);
    // The action and the extra names are read from the Intent class's own constants, so each
    // setter is preceded by a lookup on `intentClass`.
    JavaBridge::Call(intent, "setAction",
                     {JavaBridge::GetStaticString(intentClass, "ACTION_SEND")});
    JavaBridge::Call(intent, "setType", {std::string("text/plain")});
    JavaBridge::Call(
        intent, "putExtra",
        {JavaBridge::GetStaticString(intentClass, "EXTRA_SUBJECT"), std::string(kSubject)});
    JavaBridge::Call(intent, "putExtra",
                     {JavaBridge::GetStaticString(intentClass, "EXTRA_TEXT"), address});
    const JavaRef player = JavaBridge::FindClass(JavaBridge::kPlayerClass);
    const JavaRef activity = JavaBridge::GetStaticObject(player, "currentActivity");
    JavaBridge::Call(activity, "startActivity", {intent});
    // Released only now because startActivity is the last call that uses the intent and the
    // activity.
    for (JavaRef each : {activity, player, intent, intentClass}) JavaBridge::Release(each);

    // With a live backend the phone has the invitation already, so the clipboard is left as the
    // player had it.
    if (JavaBridge::live()) return;
    Application::CopyToClipboard(std::string(kSubject) + " " + address);
    Application::ShowToast(kCopied, 2.5);
}

BB_REGISTER(share, "share") {
    type.Op("shareus", &share::shareus);
}

}  // namespace brumbolt
