/*
 * Implements the mail component's message reset, its send (which always raises here) and its
 * free-notification list. Destroying the component tells each registered document component, which
 * then drops its link.
 */
#include "framework/component/OrqaMail.h"

#include <algorithm>

#include "framework/DFeException.h"
#include "framework/component/OrqaDFe.h"

namespace framework {

TOrqaMail::~TOrqaMail() {
    // Tell the linked components; each one drops its link.
    const std::vector<TOrqaDFe*> notified = std::move(notified_);
    for (TOrqaDFe* component : notified) component->Notification(this);
}

void TOrqaMail::Clear() {
    Addresses.clear();
    CC.clear();
    Subject.clear();
    Body.clear();
    AltBody.clear();
    Attachments.clear();
}

void TOrqaMail::Send() {
    throw EOrqaDFeException("Envio de e-mail não disponível neste programa");
}

void TOrqaMail::FreeNotification(TOrqaDFe* component) {
    // A component registered twice is kept once, so it is told only once.
    if (std::find(notified_.begin(), notified_.end(), component) == notified_.end())
        notified_.push_back(component);
}

void TOrqaMail::RemoveFreeNotification(TOrqaDFe* component) {
    notified_.erase(std::remove(notified_.begin(), notified_.end(), component), notified_.end());
}

}  // namespace framework
