#pragma once
#include <string>

namespace Services::Testing {

// A throw-away certificate authority and server certificates, written as PEM
// files into a folder: one server certificate for 127.0.0.1 and localhost,
// one for another host name, both signed by the CA, and one self-signed.
struct TestCertificates {
    std::string caFile;
    std::string serverCert, serverKey;        // 127.0.0.1, localhost
    std::string otherHostCert, otherHostKey;  // "other.invalid" only
    std::string selfSignedCert, selfSignedKey;

    // Empty paths when generation failed.
    static TestCertificates Create(const std::string& folder);
    bool Valid() const { return !caFile.empty(); }
};

}  // namespace Services::Testing
