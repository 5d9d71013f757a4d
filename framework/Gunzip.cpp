#include <zlib.h>

#include "framework/Util.h"
#include "rtl/Exceptions.h"

namespace framework {

std::string GunzipText(std::string_view gzipData) {
    z_stream stream{};
    // 16 + MAX_WBITS: a gzip header and trailer around the deflate data.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        throw rtl::Exception("Erro ao descompactar os dados.");
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gzipData.data()));
    stream.avail_in = static_cast<uInt>(gzipData.size());
    std::string out;
    char buffer[65536];
    int status;
    do {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) break;
        out.append(buffer, sizeof buffer - stream.avail_out);
    } while (status != Z_STREAM_END);
    inflateEnd(&stream);
    if (status != Z_STREAM_END) throw rtl::Exception("Erro ao descompactar os dados.");
    return out;
}

}  // namespace framework
