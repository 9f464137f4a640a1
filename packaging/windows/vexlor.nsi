; The Windows installer of Vexlor: the program, the README, the licence and the example database under
; Program Files\Vexlor, Start-menu entries, and an uninstaller. Built by the Windows build's "installer"
; target, which passes the files' paths:
;   makensis -DVERSION=x.y.z -DPROGRAM=vexlor.exe -DCONSOLE_PROGRAM=vexlor-console.exe -DICON=vexlor.ico
;            -DREADME=README.md -DLICENSE=LICENSE -DNOTICE=NOTICE -DEXAMPLE=trelvo-example.mdb -DOUTFILE=vexlor-x.y.z-setup.exe
;            vexlor.nsi
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!include "x64.nsh"
!include "FileFunc.nsh"

Name "Vexlor ${VERSION}"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "Vexlor"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "Vexlor ${VERSION} setup"
VIAddVersionKey /LANG=1033 "CompanyName" "The Vexlor developers"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Licensed under the Apache License 2.0"
InstallDir "$PROGRAMFILES64\Vexlor"
RequestExecutionLevel admin
ShowInstDetails show

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vexlor"

Page license
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles
LicenseData "${LICENSE}"

Function .onInit
  SetRegView 64
FunctionEnd

Section "Vexlor"
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File "/oname=vexlor.exe" "${PROGRAM}"
  File "/oname=vexlor-console.exe" "${CONSOLE_PROGRAM}"
  File "/oname=README.txt" "${README}"
  File "/oname=LICENSE.txt" "${LICENSE}"
  File "/oname=NOTICE.txt" "${NOTICE}"
  File "/oname=trelvo-example.mdb" "${EXAMPLE}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateDirectory "$SMPROGRAMS\Vexlor"
  CreateShortcut "$SMPROGRAMS\Vexlor\Vexlor.lnk" "$INSTDIR\vexlor.exe"
  CreateShortcut "$SMPROGRAMS\Vexlor\Vexlor - scan the example database.lnk" "$INSTDIR\vexlor.exe" \
    '-a "$INSTDIR\trelvo-example.mdb" -r "$DOCUMENTS\Vexlor example report.txt"'
  CreateShortcut "$SMPROGRAMS\Vexlor\README.lnk" "$INSTDIR\README.txt"
  CreateShortcut "$SMPROGRAMS\Vexlor\Uninstall Vexlor.lnk" "$INSTDIR\uninstall.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Vexlor"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\vexlor.exe",0'
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" "$0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The Vexlor developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

; The uninstaller removes what the installer put there, and nothing the user wrote (reports).
Section "Uninstall"
  SetShellVarContext all
  Delete "$INSTDIR\vexlor.exe"
  Delete "$INSTDIR\vexlor-console.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\NOTICE.txt"
  Delete "$INSTDIR\trelvo-example.mdb"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Vexlor\Vexlor.lnk"
  Delete "$SMPROGRAMS\Vexlor\Vexlor - scan the example database.lnk"
  Delete "$SMPROGRAMS\Vexlor\README.lnk"
  Delete "$SMPROGRAMS\Vexlor\Uninstall Vexlor.lnk"
  RMDir "$SMPROGRAMS\Vexlor"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
