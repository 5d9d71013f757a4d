#include "report/PrintService.h"

#include <cups/cups.h>

#include "report/QtText.h"

namespace report {

namespace {

// What the service's answers mean for the user; any other refusal is told
// in the service's own words.
struct RefusalText {
    ipp_status_t status;
    const char* text;
};

constexpr RefusalText kRefusals[] = {
    {IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS, "a impressora não está aceitando trabalhos"},
    {IPP_STATUS_ERROR_NOT_FOUND, "a impressora não existe mais no serviço de impressão"},
    {IPP_STATUS_ERROR_GONE, "a impressora não existe mais no serviço de impressão"},
    {IPP_STATUS_ERROR_SERVICE_UNAVAILABLE, "o serviço de impressão não está respondendo"},
    {IPP_STATUS_ERROR_FORBIDDEN, "o serviço de impressão não permite imprimir nesta impressora"},
    {IPP_STATUS_ERROR_NOT_AUTHORIZED, "o serviço de impressão não permite imprimir nesta impressora"},
    {IPP_STATUS_ERROR_NOT_AUTHENTICATED, "o serviço de impressão pede uma senha que não foi dada"},
    {IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED, "o serviço de impressão pede uma senha que não foi dada"},
    {IPP_STATUS_ERROR_BUSY, "a impressora está ocupada"},
};

}  // namespace

bool PrintServiceAnswers()
{
    // The local service answers at once or not at all; a remote one is
    // given a few seconds.
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 3000, nullptr);
    if (!http)
        return false;
    httpClose(http);
    return true;
}

std::string PrintServiceRefusal()
{
    const ipp_status_t status = cupsLastError();
    if (status < IPP_STATUS_ERROR_BAD_REQUEST)
        return {};
    for (const RefusalText& refusal : kRefusals)
        if (refusal.status == status)
            return refusal.text;
    const char* text = cupsLastErrorString();
    return text && *text ? FromQString(QString::fromUtf8(text)) : "o serviço de impressão recusou o trabalho";
}

}  // namespace report
