#pragma once
// The mail component that a document component may be linked to. It composes
// one message (recipients, subject, bodies, attachments, copies) and sends it
// through Send. This program has no mail transport: the base Send raises.
//
// A document component linked to it asks for its free notification, so that
// destroying the mail component clears the link (TOrqaDFe::Notification).
#include <string>
#include <vector>

namespace framework {

class TOrqaDFe;

class TOrqaMail {
public:
    TOrqaMail() = default;
    virtual ~TOrqaMail();
    TOrqaMail(const TOrqaMail&) = delete;
    TOrqaMail& operator=(const TOrqaMail&) = delete;

    // Connection settings.
    std::string Host = "127.0.0.1";
    std::string Port = "25";
    std::string Username;
    std::string Password;
    bool SetSSL = false;
    bool SetTLS = false;
    int Attempts = 3;
    std::string DefaultCharset = "UTF_8";
    std::string IDECharset = "CP1252";

    // The message being composed.
    struct Attachment {
        std::string fileName;  // a file to attach, or the name of `content`
        std::string content;   // the bytes of an attachment made from a stream
        bool fromStream = false;
    };
    std::vector<std::string> Addresses;
    std::vector<std::string> CC;
    std::string Subject;
    std::string Body;
    std::string AltBody;
    std::vector<Attachment> Attachments;

    // Forgets the message being composed (the settings stay).
    void Clear();
    void AddAddress(const std::string& address) { Addresses.push_back(address); }
    void AddCC(const std::string& address) { CC.push_back(address); }
    void AddAttachmentFile(const std::string& path) { Attachments.push_back({path, {}, false}); }
    void AddAttachmentData(const std::string& name, const std::string& bytes) {
        Attachments.push_back({name, bytes, true});
    }
    // Sends the message; the base class has no transport and raises
    // EOrqaDFeException.
    virtual void Send();

    // Free notification: the components told when this one is destroyed.
    void FreeNotification(TOrqaDFe* component);
    void RemoveFreeNotification(TOrqaDFe* component);

private:
    std::vector<TOrqaDFe*> notified_;
};

}  // namespace framework
