#pragma once
// The tutorial's lesson tables (key `conselhos` of quintal.json): the lessons with their actions
// and completion conditions, and the two settings of the message strip's advice.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "base/base.hpp"
#include "base/json_tipos.hpp"

namespace engine::rules::quintal {

// The variants of the action run when a lesson is given.
namespace ao_dar {

struct Nada {
  friend bool operator==(const Nada&, const Nada&) = default;
};
// Digging landmark: the mark becomes TilesDugB + soma.
struct MarcoEscavacao {
  std::int64_t soma = 0;
  friend bool operator==(const MarcoEscavacao&, const MarcoEscavacao&) = default;
};
struct MarcarPosicaoEEsperar {
  std::int64_t espera = 0;
  friend bool operator==(const MarcarPosicaoEEsperar&, const MarcarPosicaoEEsperar&) = default;
};
struct MarcarVistaEEsperar {
  std::int64_t espera = 0;
  friend bool operator==(const MarcarVistaEEsperar&, const MarcarVistaEEsperar&) = default;
};
struct MarcarPosicao {
  friend bool operator==(const MarcarPosicao&, const MarcarPosicao&) = default;
};
struct MarcarTarefas {
  friend bool operator==(const MarcarTarefas&, const MarcarTarefas&) = default;
};
struct ZerarTemp {
  friend bool operator==(const ZerarTemp&, const ZerarTemp&) = default;
};
struct SaudeAmarela {
  std::int16_t valor = 0;
  friend bool operator==(const SaudeAmarela&, const SaudeAmarela&) = default;
};
struct FormigasPretas {
  std::int32_t n = 0;
  friend bool operator==(const FormigasPretas&, const FormigasPretas&) = default;
};
struct FormigasPretasELimparAlarme {
  std::int32_t n = 0;
  friend bool operator==(const FormigasPretasELimparAlarme&,
                         const FormigasPretasELimparAlarme&) = default;
};
struct PularLicao {
  friend bool operator==(const PularLicao&, const PularLicao&) = default;
};

}  // namespace ao_dar

// The action of a lesson, tagged by "tipo"; alternatives in the declared order of the variants.
struct AoDar
    : std::variant<ao_dar::Nada, ao_dar::MarcoEscavacao, ao_dar::MarcarPosicaoEEsperar,
                   ao_dar::MarcarVistaEEsperar, ao_dar::MarcarPosicao, ao_dar::MarcarTarefas,
                   ao_dar::ZerarTemp, ao_dar::SaudeAmarela, ao_dar::FormigasPretas,
                   ao_dar::FormigasPretasELimparAlarme, ao_dar::PularLicao> {
  using variant::variant;
  using Nada = ao_dar::Nada;
  using MarcoEscavacao = ao_dar::MarcoEscavacao;
  using MarcarPosicaoEEsperar = ao_dar::MarcarPosicaoEEsperar;
  using MarcarVistaEEsperar = ao_dar::MarcarVistaEEsperar;
  using MarcarPosicao = ao_dar::MarcarPosicao;
  using MarcarTarefas = ao_dar::MarcarTarefas;
  using ZerarTemp = ao_dar::ZerarTemp;
  using SaudeAmarela = ao_dar::SaudeAmarela;
  using FormigasPretas = ao_dar::FormigasPretas;
  using FormigasPretasELimparAlarme = ao_dar::FormigasPretasELimparAlarme;
  using PularLicao = ao_dar::PularLicao;

  static Resultado<AoDar> ler_json(const json::Json& valor);
};

// The variants of the condition that completes a lesson.
namespace concluida {

struct Sempre {
  friend bool operator==(const Sempre&, const Sempre&) = default;
};
struct Nunca {
  friend bool operator==(const Nunca&, const Nunca&) = default;
};
struct EscavouAlemDoMarco {
  friend bool operator==(const EscavouAlemDoMarco&, const EscavouAlemDoMarco&) = default;
};
struct NoPlano {
  std::int16_t plano = 0;
  friend bool operator==(const NoPlano&, const NoPlano&) = default;
};
struct AndouEEsperou {
  friend bool operator==(const AndouEEsperou&, const AndouEEsperou&) = default;
};
struct VistaMudouOuEsperou {
  friend bool operator==(const VistaMudouOuEsperou&, const VistaMudouOuEsperou&) = default;
};
struct JanelaNaFrente {
  std::uint16_t janela = 0;
  friend bool operator==(const JanelaNaFrente&, const JanelaNaFrente&) = default;
};
struct SuperficieAcimaDe {
  std::uint8_t tile = 0;
  friend bool operator==(const SuperficieAcimaDe&, const SuperficieAcimaDe&) = default;
};
struct SaudeAcimaDe {
  std::int16_t valor = 0;
  friend bool operator==(const SaudeAcimaDe&, const SaudeAcimaDe&) = default;
};
struct TipoAmarela {
  std::int16_t tipo_formiga = 0;
  friend bool operator==(const TipoAmarela&, const TipoAmarela&) = default;
};
struct DefesaAcimaDe {
  std::int16_t valor = 0;
  friend bool operator==(const DefesaAcimaDe&, const DefesaAcimaDe&) = default;
};
struct AndouSoltandoAlarme {
  friend bool operator==(const AndouSoltandoAlarme&, const AndouSoltandoAlarme&) = default;
};
struct TempMarcadoDesligaAlarme {
  friend bool operator==(const TempMarcadoDesligaAlarme&,
                         const TempMarcadoDesligaAlarme&) = default;
};
struct TempMarcado {
  friend bool operator==(const TempMarcado&, const TempMarcado&) = default;
};
struct PlanoDoMapa {
  std::int16_t plano = 0;
  friend bool operator==(const PlanoDoMapa&, const PlanoDoMapa&) = default;
};
struct ModoQuintal {
  std::int16_t modo = 0;
  friend bool operator==(const ModoQuintal&, const ModoQuintal&) = default;
};
struct TarefasMudaram {
  friend bool operator==(const TarefasMudaram&, const TarefasMudaram&) = default;
};
struct EntrouNumNinho {
  friend bool operator==(const EntrouNumNinho&, const EntrouNumNinho&) = default;
};

}  // namespace concluida

// The condition of a lesson, tagged by "tipo"; alternatives in the declared order.
struct Concluida
    : std::variant<concluida::Sempre, concluida::Nunca, concluida::EscavouAlemDoMarco,
                   concluida::NoPlano, concluida::AndouEEsperou, concluida::VistaMudouOuEsperou,
                   concluida::JanelaNaFrente, concluida::SuperficieAcimaDe, concluida::SaudeAcimaDe,
                   concluida::TipoAmarela, concluida::DefesaAcimaDe, concluida::AndouSoltandoAlarme,
                   concluida::TempMarcadoDesligaAlarme, concluida::TempMarcado,
                   concluida::PlanoDoMapa, concluida::ModoQuintal, concluida::TarefasMudaram,
                   concluida::EntrouNumNinho> {
  using variant::variant;
  using Sempre = concluida::Sempre;
  using Nunca = concluida::Nunca;
  using EscavouAlemDoMarco = concluida::EscavouAlemDoMarco;
  using NoPlano = concluida::NoPlano;
  using AndouEEsperou = concluida::AndouEEsperou;
  using VistaMudouOuEsperou = concluida::VistaMudouOuEsperou;
  using JanelaNaFrente = concluida::JanelaNaFrente;
  using SuperficieAcimaDe = concluida::SuperficieAcimaDe;
  using SaudeAcimaDe = concluida::SaudeAcimaDe;
  using TipoAmarela = concluida::TipoAmarela;
  using DefesaAcimaDe = concluida::DefesaAcimaDe;
  using AndouSoltandoAlarme = concluida::AndouSoltandoAlarme;
  using TempMarcadoDesligaAlarme = concluida::TempMarcadoDesligaAlarme;
  using TempMarcado = concluida::TempMarcado;
  using PlanoDoMapa = concluida::PlanoDoMapa;
  using ModoQuintal = concluida::ModoQuintal;
  using TarefasMudaram = concluida::TarefasMudaram;
  using EntrouNumNinho = concluida::EntrouNumNinho;

  static Resultado<Concluida> ler_json(const json::Json& valor);
};

// One lesson of the tutorial.
struct Licao {
  std::int16_t n = 0;                          // matched against TutLesson
  std::uint16_t texto = 0;                     // message text when given
  std::optional<std::uint16_t> texto_se_temp;  // shown instead while LessonTemp is not 0
  std::uint16_t imagem = 0;                    // picture of the message box of either text; 0 none
  AoDar ao_dar;
  Concluida concluida;

  static Resultado<Licao> ler_json(const json::Json& valor);
  friend bool operator==(const Licao&, const Licao&) = default;
};

// The lesson tables and the strip advice's settings.
struct TabelasConselhos {
  std::uint16_t lista = 0;              // string list of the strip's advice lines
  std::int16_t saude_critica = 0;       // yellow-ant health below which advice line 0 shows
  std::int16_t licao_minima_ticks = 0;  // advice turns before an unmet lesson is given again
  std::vector<Licao> licoes;

  static Resultado<TabelasConselhos> ler_json(const json::Json& valor);
  friend bool operator==(const TabelasConselhos&, const TabelasConselhos&) = default;
};

// The first lesson numbered `n`, or none.
const Licao* procurar_licao(std::span<const Licao> licoes, std::int16_t n);

}  // namespace engine::rules::quintal

namespace engine::json {

// The readers of the lesson records, for the yard tables that hold them.
template <>
struct Leitor<rules::quintal::TabelasConselhos> {
  static Leitura<rules::quintal::TabelasConselhos> ler(const Json& valor);
  static std::string esperado() { return "struct TabelasConselhos"; }
};

}  // namespace engine::json
