// Builds and shows the failure messages of the backing file and the report.
#include "engine/failure_message.h"

#include "convert/message_box.h"
#include "convert/number_text.h"

std::string failureText(const char* fixedText, const char* name, DWORD code) {
    return std::string(fixedText) + name + "\r\n\r\nERROR " + formatErrorCode(code);
}

void showFailureBox(const std::string& text) {
    showMessage(text, "", 0);
}
