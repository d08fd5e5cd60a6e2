/*
 * Fills a Banco from JSON or from an .op2 image and checks it against register limits. The JSON
 * route follows the field tables below and stops there, so its caller has to run validar_banco
 * itself. The .op2 route cuts fixed-size records with a Cursor, one timbre at a time, and passes
 * through validar_banco before it returns. descrever walks the same operator table for its error
 * text.
 */
#include "som/banco_fm/banco_fm.hpp"

#include <algorithm>
#include <tuple>

#include <fmt/format.h>

#include "base/json.hpp"
#include "base/utf8.hpp"
#include "formats/bytes.hpp"
#include "recursos/json.hpp"

// Timbres and operators are strict: a misspelt register would otherwise be read as its default
// and sound wrong without a word.
template <>
struct engine::json::Registro<programa::banco_fm::Operador> {
  using R = programa::banco_fm::Operador;
  static constexpr std::string_view nome = "Operador";
  static constexpr bool estrito = true;
  // The flags, ksl and onda may be left out and keep the defaults of Operador. descrever prints
  // these names in this order, so a change here also changes the error text.
  static constexpr auto campos = std::make_tuple(
      padrao("am", &R::am), padrao("vib", &R::vib), padrao("sustenta", &R::sustenta),
      padrao("ksr", &R::ksr), obrigatorio("mult", &R::mult), padrao("ksl", &R::ksl),
      obrigatorio("tl", &R::tl), obrigatorio("ar", &R::ar), obrigatorio("dr", &R::dr),
      obrigatorio("sl", &R::sl), obrigatorio("rr", &R::rr), padrao("onda", &R::onda));
};

template <>
struct engine::json::Registro<programa::banco_fm::Timbre> {
  using R = programa::banco_fm::Timbre;
  static constexpr std::string_view nome = "Timbre";
  static constexpr bool estrito = true;
  static constexpr auto campos =
      std::make_tuple(padrao("nome", &R::nome), obrigatorio("modulador", &R::modulador),
                      obrigatorio("portadora", &R::portadora),
                      padrao("realimentacao", &R::realimentacao), padrao("aditivo", &R::aditivo),
                      padrao("transposicao", &R::transposicao), padrao("nota_fixa", &R::nota_fixa));
};

template <>
struct engine::json::Registro<programa::banco_fm::Banco> {
  using R = programa::banco_fm::Banco;
  static constexpr std::string_view nome = "Banco";
  static constexpr auto campos =
      std::make_tuple(padrao("tremolo_profundo", &R::tremolo_profundo),
                      padrao("vibrato_profundo", &R::vibrato_profundo),
                      padrao("curva_volume_db", &R::curva_volume_db), padrao("ganho", &R::ganho),
                      obrigatorio("melodicos", &R::melodicos), padrao("percussao", &R::percussao));
};

namespace programa::banco_fm {

namespace {

using engine::formats::Cursor;

// Bits of the two operator bytes of an .op2 record, in its order: characteristics, attack and
// decay, sustain and release, waveform, key-scale level, total level.
Operador operador_op2(Cursor& c) {
  Operador o;
  const std::uint8_t car = c.u8();
  const std::uint8_t ataque = c.u8();
  const std::uint8_t sustento = c.u8();
  const std::uint8_t onda = c.u8();
  const std::uint8_t ksl = c.u8();
  const std::uint8_t nivel = c.u8();
  // The masks and shifts hold each field inside the limits of validar_banco: an ataque byte of
  // 0xF2 gives ar 15 and dr 2.
  o.am = (car & 0x80) != 0;
  o.vib = (car & 0x40) != 0;
  o.sustenta = (car & 0x20) != 0;
  o.ksr = (car & 0x10) != 0;
  o.mult = car & 0x0F;
  o.ar = static_cast<std::uint8_t>(ataque >> 4);
  o.dr = ataque & 0x0F;
  o.sl = static_cast<std::uint8_t>(sustento >> 4);
  o.rr = sustento & 0x0F;
  o.onda = onda & 0x07;
  o.ksl = static_cast<std::uint8_t>(ksl >> 6);
  o.tl = nivel & 0x3F;
  return o;
}

}  // namespace

engine::Resultado<Banco> ler_banco_json(const engine::json::Json& valor) {
  return engine::json::ler<Banco>(valor);
}

// A register outside its range that still fits a byte, such as onda 9, is returned as read until
// validar_banco reports it.
engine::Resultado<Banco> carregar_banco_json(const engine::recursos::Recursos& recursos,
                                             std::string_view arquivo) {
  return recursos.carregar_config<Banco>(arquivo);
}

Timbre timbre_op2(std::span<const std::uint8_t> bytes, std::size_t indice) {
  // Record 128 starts at 8 + 36 * 128 = 4616. The reads below take the first 20 of its 36 bytes
  // and must keep this order, since each one moves the cursor on.
  Cursor c(bytes, 8 + REGISTRO_OP2 * indice);
  Timbre t;
  const std::uint16_t bandeiras = c.u16le();
  c.skip(1);  // fine tune
  const std::uint8_t nota = c.u8();
  t.modulador = operador_op2(c);
  const std::uint8_t conexao = c.u8();
  t.portadora = operador_op2(c);
  c.skip(1);
  const std::int16_t deslocamento = c.i16le();
  // The note byte is read either way to keep the cursor in step, but kept only when bit 0 is set.
  if ((bandeiras & 1) != 0) t.nota_fixa = nota;
  // Bit 0 is the connection and bits 1 to 3 the feedback: 0x0D gives aditivo true and
  // realimentacao 6.
  t.aditivo = (conexao & 1) != 0;
  t.realimentacao = static_cast<std::uint8_t>((conexao >> 1) & 7);
  // The clamp comes before the narrowing: 300 becomes 48, where a bare cast to eight bits would
  // wrap to 44.
  t.transposicao = static_cast<std::int8_t>(std::clamp<std::int16_t>(deslocamento, -48, 48));
  // One check covers all the reads above. With an index below 175 and at least 6308 bytes it
  // cannot fire.
  if (!c.ok()) engine::erro_interno(".op2 record read past the checked length");
  // The name only when its whole field is there.
  Cursor nome(bytes, MINIMO_OP2 + NOME_OP2 * indice);
  const auto campo = nome.bytes(NOME_OP2);
  if (nome.ok()) {
    // Zero padding is cut from the end only: five letters and 27 zeros leave n = 5.
    std::size_t n = campo.size();
    while (n > 0 && campo[n - 1] == 0) --n;
    t.nome =
        engine::utf8::corrigir(std::string_view(reinterpret_cast<const char*>(campo.data()), n));
  }
  return t;
}

std::vector<std::pair<std::uint8_t, Timbre>> percussao_op2(std::span<const std::uint8_t> bytes,
                                                           std::size_t inicio, std::size_t fim) {
  std::vector<std::pair<std::uint8_t, Timbre>> r;
  // The range 0 to 47 gives keys 35 to 81 from records 128 to 174, the last one in the file.
  for (std::size_t i = inicio; i < fim; ++i)
    r.emplace_back(static_cast<std::uint8_t>(35 + i), timbre_op2(bytes, 128 + i));
  return r;
}

engine::Resultado<Banco> ler_op2(std::span<const std::uint8_t> bytes) {
  Cursor c(bytes);
  const auto assinatura = c.bytes(ASSINATURA_OP2.size());
  if (bytes.size() < MINIMO_OP2 || !c.ok() ||
      !std::equal(assinatura.begin(), assinatura.end(), ASSINATURA_OP2.begin()))
    return engine::falha(".op2 bank: #OPL_II# header missing or file too short");
  // Only the two timbre lists are filled from the image; the depth flags, volume curve and gain
  // keep the defaults of Banco.
  Banco b;
  b.melodicos.reserve(128);
  for (std::size_t i = 0; i < 128; ++i) b.melodicos.push_back(timbre_op2(bytes, i));
  for (auto& [tecla, timbre] : percussao_op2(bytes, 0, 47))
    b.percussao.emplace(tecla, std::move(timbre));
  if (auto ok = validar_banco(b); !ok) return engine::falha(std::move(ok.error()));
  return b;
}

std::string descrever(const Operador& operador) {
  std::string r = fmt::format("{} {{ ", engine::json::Registro<Operador>::nome);
  bool primeiro = true;
  std::apply(
      [&](const auto&... campo) {
        // The comma fold below runs from left to right, so primeiro drops the separator before the
        // first field only.
        auto um = [&](const auto& c) {
          const auto& v = operador.*c.membro;
          if (!primeiro) r += ", ";
          primeiro = false;
          if constexpr (std::is_same_v<std::remove_cvref_t<decltype(v)>, bool>)
            r += fmt::format("{}: {}", c.nome, v);
          else
            r += fmt::format("{}: {}", c.nome, unsigned{v});
        };
        (um(campo), ...);
      },
      engine::json::Registro<Operador>::campos);
  return r + " }";
}

// Stops at the first fault: the melodic count, then the melodic timbres in order, then percussion
// by rising key.
engine::Resultado<void> validar_banco(const Banco& banco) {
  if (banco.melodicos.size() != 128)
    return engine::falha("FM bank: {} melodic instruments (needs 128)", banco.melodicos.size());
  const auto fora = [](const Operador& o) {
    return o.onda > 7 || o.ar > 15 || o.dr > 15 || o.sl > 15 || o.rr > 15 || o.tl > 63 ||
           o.mult > 15 || o.ksl > 3;
  };
  const auto verificar = [&](const Timbre& t) -> engine::Resultado<void> {
    for (const Operador* o : {&t.modulador, &t.portadora})
      if (fora(*o)) return engine::falha("operator outside the OPL ranges: {}", descrever(*o));
    if (t.realimentacao > 7)
      return engine::falha("FM bank: feedback {} in '{}'", t.realimentacao, t.nome);
    return {};
  };
  for (const Timbre& t : banco.melodicos)
    if (auto ok = verificar(t); !ok) return ok;
  for (const auto& [tecla, t] : banco.percussao)
    if (auto ok = verificar(t); !ok) return ok;
  return {};
}

}  // namespace programa::banco_fm
