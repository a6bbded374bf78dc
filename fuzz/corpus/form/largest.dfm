object fmMain: TfmMain
  Left = -32768
  Top = 32767
  Width = 8192
  Height = 8192
  Caption = 'Test QV_ComboBox'
  Color = 16637115
  Constraints.MaxWidth = 8192
  Constraints.MinHeight = 8192
  Constraints.MinWidth = 8192
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -500
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  OnCreate = FormCreate
  PixelsPerInch = 96
  TextHeight = 13
  object Bevel1: TBevel
    Left = 6
    Top = 96
    Width = 170
    Height = 205
    Anchors = [akLeft, akTop, akBottom]
  end
  object lbInfo: TLabel
    Left = 10
    Top = 104
    Width = 87
    Height = 13
    Caption = 'ComboBox  details'
  end
  object lbCombo: TLabel
    Left = 8
    Top = 7
    Width = 82
    Height = 13
    Caption = 'QV_ComboBox'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = 500
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    ParentFont = False
  end
  object spbtClear: TSpeedButton
    Left = 184
    Top = 21
    Width = 40
    Height = 22
    Caption = 'Clear'
    Flat = True
    OnClick = spbtClearClick
  end
  object lbValue: TLabel
    Left = 8
    Top = 50
    Width = 30
    Height = 13
    Caption = 'Value:'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = []
    ParentFont = False
  end
  object spbtAdd: TSpeedButton
    Left = 232
    Top = 21
    Width = 138
    Height = 22
    Caption = 'Add strings'
    Flat = True
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    ParentFont = False
    OnClick = spbtAddClick
  end
  object spbtLoad: TSpeedButton
    Left = 184
    Top = 159
    Width = 187
    Height = 22
    Anchors = [akLeft, akBottom]
    Caption = 'Load lists from file "test.dat"'
    Flat = True
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    ParentFont = False
    OnClick = spbtLoadClick
  end
  object spbtSave: TSpeedButton
    Left = 184
    Top = 191
    Width = 187
    Height = 22
    Anchors = [akLeft, akBottom]
    Caption = 'Save lists to file "test2.dat"'
    Flat = True
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    ParentFont = False
    OnClick = spbtSaveClick
  end
  object spbtExit: TSpeedButton
    Left = 233
    Top = 280
    Width = 138
    Height = 22
    Anchors = [akLeft, akBottom]
    Caption = 'Exit'
    Flat = True
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = []
    ParentFont = False
    OnClick = spbtExitClick
  end
  object spbtSort: TSpeedButton
    Left = 184
    Top = 224
    Width = 186
    Height = 22
    Anchors = [akLeft, akBottom]
    Caption = 'Sort list'
    Flat = True
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    ParentFont = False
    OnClick = spbtSortClick
  end
  object mem1: TMemo
    Left = 232
    Top = 46
    Width = 81
    Height = 103
    Anchors = [akLeft, akTop, akBottom]
    Lines.Strings = (
      'Barns'
      'Arnold'
      'Zorro'
      'Smith'
      'Marshall'
      'Coffee'
      'Yamamoto')
    TabOrder = 0
  end
  object mem2: TMemo
    Left = 315
    Top = 46
    Width = 56
    Height = 103
    Anchors = [akLeft, akTop, akBottom]
    Lines.Strings = (
      '22000'
      '15000'
      '25000'
      '34000'
      '18000'
      '48000'
      '15000')
    TabOrder = 1
  end
  object panInfo: TPanel
    Left = 14
    Top = 119
    Width = 153
    Height = 18
    BevelOuter = bvLowered
    Color = 16775924
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clNavy
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = []
    ParentFont = False
    TabOrder = 2
  end
  object panValue: TPanel
    Left = 40
    Top = 48
    Width = 137
    Height = 18
    BevelOuter = bvLowered
    Color = 16775924
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clNavy
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = []
    ParentFont = False
    TabOrder = 3
  end
  object lstbCB1: TListBox
    Left = 14
    Top = 142
    Width = 93
    Height = 152
    Anchors = [akLeft, akTop, akBottom]
    ItemHeight = 13
    TabOrder = 4
    OnClick = lstbCBClick
  end
  object lstbCB2: TListBox
    Left = 110
    Top = 142
    Width = 59
    Height = 152
    Anchors = [akLeft, akTop, akBottom]
    ItemHeight = 13
    TabOrder = 5
    OnClick = lstbCBClick
  end
  object panInt: TPanel
    Left = 40
    Top = 72
    Width = 137
    Height = 18
    BevelOuter = bvLowered
    Color = 16775924
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clNavy
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = []
    ParentFont = False
    TabOrder = 6
  end
  object QVComboBox: TQVComboBox
    Left = 16
    Top = 24
    Width = 161
    Height = 21
    ItemHeight = 13
    TabOrder = 7
    Text = 'QVComboBox'
  end
end
